/*
 * Feeds an integer animation to a callback, so a header's own height and the axis height can share
 * one timing.
 */
#include "view/track/head/lane_height_animation.h"

#include <QEasingCurve>
#include <QVariantAnimation>

#include "view/common/theme/lane_theme.h"

namespace cantiva {

void AnimateLaneHeight(QObject* owner, int from, int to, const std::function<void(int)>& apply) {
  auto* animation = new QVariantAnimation(owner);
  animation->setStartValue(from);
  animation->setEndValue(to);
  animation->setDuration(theme::lanes::kAnimationMs);
  animation->setEasingCurve(QEasingCurve::InCubic);
  // The callback is copied because this function returns before the animation ends; |owner| as
  // context cuts the connection when it is destroyed.
  QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                   [apply](const QVariant& value) { apply(value.toInt()); });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace cantiva
