/*
 * Draws a rounded bubble with two labels and runs its life with a fade and a single-shot timer.
 * The fade animates the opacity property, and setOpacity passes real changes through
 * opacityChanged to the graphics effect that does the blending. doShow starts the timer and, for
 * types that have one, the fade. The timer, a click on the bubble or a caller leads to doHide,
 * which restores full opacity for the next showing.
 */
#include "view/common/tooltip/cv_tool_tip.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <algorithm>
#include <cmath>

#include "view/common/clock/ui_clock.h"
#include "view/common/theme/theme.h"

namespace cantiva {

namespace {

constexpr double kOpacityTolerance = 1e-12;
// The bubble stays transparent for most of the fade and turns opaque at its end.
constexpr double kFadeHoldUntil = 5.0 / 6.0;

QString LabelStyle(const char* colour) {
  return theme::StyleSheet("tooltip_label", {{"colour", colour}});
}

}  // namespace

CvToolTip::CvToolTip(Type type, const QString& main_text, const QString& sub_text, QWidget* parent)
    : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowFlags(windowFlags() | Qt::ToolTip | Qt::FramelessWindowHint |
                 Qt::NoDropShadowWindowHint);
  setAutoFillBackground(false);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 2, 6, 2);
  row->setSpacing(4);
  main_label_ = new QLabel(this);
  sub_label_ = new QLabel(this);
  row->addWidget(main_label_);
  row->addWidget(sub_label_);
  opacity_effect_ = new QGraphicsOpacityEffect(this);
  opacity_effect_->setOpacity(opacity_);
  setGraphicsEffect(opacity_effect_);
  connect(this, &CvToolTip::opacityChanged, this, [this](double value) {
    opacity_effect_->setOpacity(value);
    update();
  });
  fade_ = new QPropertyAnimation(this, "opacity", this);
  fade_->setDuration(kFadeMs);
  // Key positions are compared with the eased progress, not with time: OutSine reaches 5/6 at
  // about 63% of the duration, so the bubble begins to appear after some 1.13 seconds of the 1.8.
  fade_->setEasingCurve(QEasingCurve::OutSine);
  fade_->setKeyValueAt(0, 0.0);
  fade_->setKeyValueAt(kFadeHoldUntil, 0.0);
  fade_->setKeyValueAt(1, 1.0);
  setType(type);
  setMainText(main_text);
  setSubText(sub_text);
  hide_timer_ = UiClock::instance()->CreateTimer(this);
  hide_timer_->setSingleShot(true);
  connect(hide_timer_, &UiTimer::timeout, this, &CvToolTip::doHide);
  hide();
}

void CvToolTip::setType(Type type) {
  type_ = type;
  const bool dark = type == kDark;
  main_label_->setStyleSheet(LabelStyle(dark ? theme::kTooltipDarkMain : theme::kTooltipLightMain));
  sub_label_->setStyleSheet(LabelStyle(dark ? theme::kTooltipDarkSub : theme::kTooltipLightSub));
}

QString CvToolTip::mainText() const { return main_label_->text(); }

void CvToolTip::setMainText(const QString& text) { main_label_->setText(text); }

QString CvToolTip::subText() const { return sub_label_->text(); }

void CvToolTip::setSubText(const QString& text) {
  sub_label_->setText(text);
  sub_label_->setVisible(!text.isEmpty());
}

void CvToolTip::setOpacity(double opacity) {
  // The tolerance is relative to the larger value. Two zeros count as equal, so the transparent
  // part of the fade causes no repaints.
  const double scale = std::max(std::abs(opacity), std::abs(opacity_));
  if (std::abs(opacity - opacity_) <= kOpacityTolerance * scale) return;
  opacity_ = opacity;
  emit opacityChanged(opacity);
}

void CvToolTip::changePos(const QRect& rect) {
  // Summed in 64 bits so that rectangles far out on a large desktop cannot overflow.
  const auto middle = static_cast<int>((static_cast<qint64>(rect.left()) + rect.right()) / 2);
  move(middle - (width() - 1) / 2, rect.top() + (height() - 1) + kGapBelow);
}

void CvToolTip::doShow() {
  if (isHidden()) {
    if (type_ != kDark) {
      // Set before show, so that the bubble does not appear opaque for a moment. A kDark bubble
      // relies on the opacity of 1 that doHide left.
      setOpacity(0);
      fade_->start();
    }
    show();
  }
  hide_timer_->start(kHideMs);
}

void CvToolTip::doHide() {
  hide();
  // Stopped before the opacity is reset, since a running fade would overwrite the 1 with its next
  // step.
  fade_->stop();
  setOpacity(1);
}

void CvToolTip::mousePressEvent(QMouseEvent* /*event*/) { doHide(); }

void CvToolTip::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QColor("#000013"));
  // The window is translucent and not filled automatically, so this shape is the ground behind the
  // labels, the same for both types.
  painter.setBrush(QColor("#FFD4A9"));
  painter.drawRoundedRect(QRect(0, 0, width(), height()), 2, 2);
}

}  // namespace cantiva
