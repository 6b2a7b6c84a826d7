#pragma once

#include <QDialog>
#include <QRect>

namespace cantiva {

class UiTimer;

// The network diagnosis: a start screen, a spinner of a fixed 100 frames (50 ms apart, about
// five seconds whatever the diagnosis is doing) and a closing note. A release on "开始诊断"
// starts the render diagnosis once; a release on "知道了" accepts. Cannot be restarted.
// Painted by itself in an ordinary framed window; deleted when closed.
class DiagnosisDialog : public QDialog {
  Q_OBJECT

 public:
  enum DiagnosisType : int { kStart = 0, kInProgress = 1, kResult = 2 };

  static constexpr int kFrameIntervalMs = 50;
  static constexpr int kSpinnerFrames = 100;

  explicit DiagnosisDialog(QWidget* parent = nullptr);

  DiagnosisType state() const { return state_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void PaintStart(QPainter& painter);
  void PaintProgress(QPainter& painter);
  void PaintResult(QPainter& painter);

  const QRect start_button_{260, 130, 80, 30};
  const QRect close_button_{260, 130, 80, 30};
  DiagnosisType state_ = kStart;
  int frame_ = 0;
  UiTimer* timer_;
};

}  // namespace cantiva
