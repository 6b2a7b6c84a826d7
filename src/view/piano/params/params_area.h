#pragma once

#include <QWidget>

namespace cantiva {

class PianoState;

// The stack of parameter panels under the piano roll, the newest on top, kept aligned to its
// parent's bottom edge and growing upwards. Each panel is resized by dragging its top edge.
// The piano page places it, connects its slots to the controller's panel signals and shows or
// hides it; the number of open panels is counted by the controller.
class ParamsArea : public QWidget {
  Q_OBJECT

 public:
  ParamsArea(PianoState* state, QWidget* parent);

  // The container whose top edge lies within the grip of a point, or null.
  QWidget* CheckOpWidget(QPoint point) const;

 public slots:
  void AddNewParamsPanel();
  // The container goes once control returns to the event loop: its own close button may have
  // started the removal.
  void RemoveParamsWidget(QWidget* container);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The stack's height is a running sum, never recomputed from the layout.
  void SetStackHeight(int height);
  int ParentHeight() const;
  int ParentY(const QMouseEvent* event) const;

  PianoState* state_;
  bool resizing_ = false;
  int press_y_ = 0;
  int press_area_height_ = 0;
  int press_panel_height_ = 0;
  QWidget* resized_ = nullptr;
};

}  // namespace cantiva
