#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QWidget>

class QFontMetricsF;
class QPainter;

namespace cantiva {

class ScaledXAxis;
class Work;

// The ruler above a canvas view: bar numbers and bar, beat and grid ticks, the loop region with
// its two handles in the lane at its top, seeking on a click or drag elsewhere, and time zoom
// with the wheel.
class TimeScaleWidget : public QWidget {
  Q_OBJECT

 public:
  enum DragState : int { kStartHandle = 0, kEndHandle = 1, kLoopRegion = 2, kSeek = 3, kIdle = 4 };
  // The loop stays at least two quarter notes long.
  static constexpr int kMinLoopTicks = 960;

  TimeScaleWidget(ScaledXAxis* axis, QWidget* parent);

  ScaledXAxis* scale_x() const { return axis_; }
  // 0 start handle, 1 end handle, 2 loop region, 3 elsewhere, from the last painting's areas.
  int CheckDragState(const QPointF& point) const;
  // Cursor and hover for a point over the ruler.
  void UpdateCursor(const QPointF& point);
  bool hover() const { return hover_; }
  // The font of the bar numbers.
  QFont LabelFont() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  double SecondsAt(double x) const;
  double XOfTick(int tick) const;
  // Applies a drag to the loop or the play position; true when the transport must refresh.
  bool Drag(const QPointF& point);
  // Makes the loop a dragged handle or region left one write that marks the work.
  void CommitLoopDrag() const;
  // Every how many bars a number fits at the current zoom, measured with |metrics|.
  int BarLabelStep(const Work& work, const QFontMetricsF& metrics) const;
  void PaintTicks(QPainter& painter);
  // The numbers of every step-th bar from the left to the right tick.
  void PaintBarNumbers(QPainter& painter, const Work& work, int left_tick, int right_tick);
  void PaintLoop(QPainter& painter);

  int drag_state_ = kIdle;
  ScaledXAxis* axis_;
  QPointF press_point_;
  bool dragging_ = false;
  int press_tick_ = 0;
  int loop_start_at_press_ = 0;
  int loop_end_at_press_ = 0;
  QRectF start_handle_;
  QRectF end_handle_;
  QRectF loop_region_;
  bool hover_ = false;
};

}  // namespace cantiva
