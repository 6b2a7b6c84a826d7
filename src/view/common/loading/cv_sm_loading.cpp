/*
 * A looping animation feeds values to animValueChanged, which turns them into the arc's start
 * angle and requests a repaint. The is_open_loading_ flag decides whether ShowLoading starts the
 * animation and whether paintEvent draws anything. A mouse release flips the flag and repaints,
 * but neither starts nor stops the animation.
 */
#include "view/common/loading/cv_sm_loading.h"

#include <QPainter>
#include <QPropertyAnimation>

#include "view/common/theme/theme.h"

namespace cantiva {

namespace {

constexpr int kTurnMs = 1000;
constexpr int kSpinnerSide = 12;
constexpr int kArcUnitsPerDegree = 16;
constexpr int kStartOffset = 270;
constexpr int kQuarterTurn = 90;

}  // namespace

CvSmLoading::CvSmLoading(QWidget* parent) : QWidget(parent) {
  // Animates no property of its own: the values drive the start angle through the slot.
  animation_ = new QPropertyAnimation(this);
  // Falling values make the arc run clockwise, since Qt counts angles counter-clockwise.
  animation_->setStartValue(360);
  animation_->setEndValue(0);
  animation_->setDuration(kTurnMs);
  animation_->setEasingCurve(QEasingCurve::InOutQuad);
  // -1 repeats the turn until stop() is called.
  animation_->setLoopCount(-1);
  connect(animation_, &QPropertyAnimation::valueChanged, this, &CvSmLoading::animValueChanged);
  setStyleSheet(theme::StyleSheet("common_loading"));
  setMouseTracking(true);
}

void CvSmLoading::ShowLoading() {
  if (is_open_loading_) animation_->start();
}

void CvSmLoading::HideLoading() { animation_->stop(); }

void CvSmLoading::animValueChanged(const QVariant& value) {
  const int v = value.toInt();
  // Shifts the value by three quarters of a turn: 360 gives 270, 91 gives 1, 90 gives 360 and 0
  // gives 270 again, so one loop joins the next without a jump.
  start_angle_ = v <= kQuarterTurn ? v + kStartOffset : v - kQuarterTurn;
  update();
}

void CvSmLoading::paintEvent(QPaintEvent* /*event*/) {
  if (!is_open_loading_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), QColor("#FF3A3A"));
  const int corner = (width() - kSpinnerSide) / 2;
  const QRect square(corner, corner, kSpinnerSide, kSpinnerSide);
  painter.setPen(QPen(QColor("#535659"), 2));
  painter.drawEllipse(square);
  painter.setPen(QPen(QColor("#EAEAEA"), 2));
  // drawArc takes sixteenths of a degree: the initial 270 and 180 become 4320 and 2880.
  painter.drawArc(square, start_angle_ * kArcUnitsPerDegree, span_angle_ * kArcUnitsPerDegree);
}

void CvSmLoading::mouseReleaseEvent(QMouseEvent* event) {
  is_open_loading_ = !is_open_loading_;
  setToolTip(is_open_loading_ ? QStringLiteral("关闭合成渲染loading...")
                              : QStringLiteral("开启合成渲染loading..."));
  update();
  // The base handler ignores the event, so the release also travels on to the parent widget.
  QWidget::mouseReleaseEvent(event);
}

}  // namespace cantiva
