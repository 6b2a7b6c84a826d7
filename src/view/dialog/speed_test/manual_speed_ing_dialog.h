#pragma once

#include <QDialog>
#include <QtGlobal>

class QLabel;
class QPushButton;

namespace cantiva {

// The tapping window of manual tempo measuring: every tap (any key, a click of the tap button
// or a click anywhere in the window but on its two buttons) counts, and from the second tap on
// the window shows the average tempo of all taps. Confirm hands the tempo, within 30 to 400
// and rounded to one decimal, to SpeedChange. Frameless, modal, deleted when closed. Taps are
// timed on UiClock's monotonic reading.
class ManualSpeedIngDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ManualSpeedIngDialog(QWidget* parent = nullptr);

  // Starts a fresh measurement and shows the window, which blocks the others while open.
  void StartTesting();

 signals:
  void SpeedChange(float bpm);

 public slots:
  // One tap.
  void Update();
  void OnConfirm();
  void OnCancel();

 protected:
  // The window takes every key itself, so Escape and Return are taps and close nothing;
  // auto-repeated events of a held key are ignored.
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void BuildForm();
  // The tap button's look while a key or the mouse is held down.
  void SetHeld(bool held);
  // The measured tempo, shown as 30 or 400 beyond those.
  void ShowSpeed();

  // Beats per minute, not clamped; 0 until the second tap.
  float speed_ = 0.0f;
  int tap_count_ = 0;
  qint64 first_tap_ms_ = 0;
  QPushButton* speed_start_button_ = nullptr;
  QLabel* speed_text_ = nullptr;
};

}  // namespace cantiva
