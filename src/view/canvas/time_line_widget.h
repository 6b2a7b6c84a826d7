#pragma once

#include <QWidget>

namespace cantiva {

class ScaledXAxis;

// The playhead over the ruler and the viewport, and the dashed marker of the last play start
// when the song asks for it. Transparent to the mouse: clicks reach the ruler or the canvas.
class TimeLineWidget : public QWidget {
  Q_OBJECT

 public:
  TimeLineWidget(ScaledXAxis* axis, QWidget* parent);

  ScaledXAxis* scale_x() const { return axis_; }
  // Repaints only the strip around the playhead.
  void UpdatePosArea();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double PlayheadX() const;

  ScaledXAxis* axis_;
};

}  // namespace cantiva
