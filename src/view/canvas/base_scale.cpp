/*
 * Clamps a new zoom factor to the axis limits before announcing it; the constructor stores its
 * starting factor unclamped and without a signal.
 */
#include "view/canvas/base_scale.h"

namespace cantiva {

BaseScale::BaseScale(double base, double factor, QObject* parent)
    : QObject(parent), base_(base), scale_factor_(factor) {}

void BaseScale::set_scale_factor(double value) {
  if (const double max = MaxScaleFactor(); max > 0 && value > max) value = max;
  if (const double min = MinScaleFactor(); min > 0 && value < min) value = min;
  scale_factor_ = value;
  emit ScaleChanged();
}

}  // namespace cantiva
