#pragma once

#include <QWidget>

namespace cantiva {

class FocusClearLineEdit;
class WidgetValueIndicator;

// A pan knob from −1 (left) to 1 (right). It keeps no song state: every move reports the pan
// (times 10, the song's unit) with final false, the release with final true, each with the pan
// at the press, and the host applies them.
class PanSetWidget : public QWidget {
  Q_OBJECT

 public:
  explicit PanSetWidget(QWidget* parent);
  ~PanSetWidget() override;

  double pan() const { return pan_; }
  void setCurPan(float pan);
  void ComputorPan(double x);
  void SetPreviewPan(bool final);

  FocusClearLineEdit* entry() const { return entry_; }
  WidgetValueIndicator* indicator() const { return indicator_; }

 signals:
  void CommitValue(bool final, double pan, double pan_at_press);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void CommitTyped(const QString& text);

  WidgetValueIndicator* indicator_;
  FocusClearLineEdit* entry_;
  double pan_ = 0;
  double pan_at_press_ = 0;
  double press_x_ = 0;
  bool dragging_ = false;
};

}  // namespace cantiva
