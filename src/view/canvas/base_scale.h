#pragma once

#include <QObject>
#include <QPointF>

class QNativeGestureEvent;
class QWheelEvent;

namespace cantiva {

// One axis of a canvas: a fixed base unit (pixels per model unit) times a zoom factor that the
// user changes and that each axis clamps to its own limits. Side widgets (ruler, key strip,
// track heads, parameter panels) hand their wheel and pinch input to the owning view through
// the signals, so they never scroll or zoom a view themselves.
class BaseScale : public QObject {
  Q_OBJECT

 public:
  BaseScale(double base, double factor, QObject* parent);

  double base() const { return base_; }
  double scale_factor() const { return scale_factor_; }

  // The largest and smallest allowed factor; -1 means no limit.
  virtual double MaxScaleFactor() { return -1; }
  virtual double MinScaleFactor() { return -1; }

 public slots:
  // Clamps to the limits (the lower limit wins when they cross) and emits ScaleChanged, also
  // when the value did not change.
  void set_scale_factor(double value);

 signals:
  void ScaleChanged();
  void OtherWidgetScrollChanged(QWheelEvent* event);
  void OtherWidgetScaleXChanged(double delta, const QPointF& point);
  void OtherWidgetScrollXChanged(int tick, int x);
  void OtherWidgetScaleYChanged(double delta, const QPointF& point);
  void OtherWidgetNativeEventChanged(QNativeGestureEvent* event);

 private:
  double base_;
  double scale_factor_;
};

}  // namespace cantiva
