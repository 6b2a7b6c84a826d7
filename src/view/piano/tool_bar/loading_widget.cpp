/*
 * Shows a turning arc beside a short text while something is busy. Show starts a timer whose ticks
 * ask for repaints, and each paint draws the arc at the angle given by frame_ and then advances
 * it. Hide clears the flag before its last update, so that paint draws nothing and the indicator
 * disappears.
 */
#include "view/piano/tool_bar/loading_widget.h"

#include <QPainter>

#include "view/common/clock/ui_clock.h"
#include "view/common/clock/ui_timer.h"
#include "view/common/theme/piano_theme.h"

namespace cantiva {

namespace {

namespace colours = theme::piano;

constexpr int kTextPixels = 10;
const QPoint kTextBaseline(22, 14);
const QRect kRing(4, 4, 12, 12);
constexpr int kRingPenWidth = 2;
// Angles in sixteenths of a degree: each frame turns the arc by 36 degrees; the arc spans 72.
constexpr int kStepAngle = 576;
constexpr int kArcSpan = 1152;
constexpr std::uint32_t kAngleCycle = 20;

}  // namespace

LoadingWidget::LoadingWidget(QWidget* parent)
    : QWidget(parent), timer_(UiClock::instance()->CreateTimer(this)) {
  setFixedSize(kWidth, kHeight);
  connect(timer_, &UiTimer::timeout, this, qOverload<>(&QWidget::update));
}

void LoadingWidget::Show() {
  frame_ = 0;
  showing_ = true;
  timer_->start(kFrameMs);
}

void LoadingWidget::Hide() {
  showing_ = false;
  timer_->stop();
  update();
}

// Qt counts angles counter-clockwise, so the minus sign turns the arc clockwise: frame 3 gives
// -1728, or -108 degrees, and frame 20 is back at 0.
int LoadingWidget::ArcStartAngle() const {
  return -static_cast<int>(frame_ % kAngleCycle) * kStepAngle;
}

void LoadingWidget::paintEvent(QPaintEvent*) {
  if (!showing_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font = painter.font();
  font.setPixelSize(kTextPixels);
  painter.setFont(font);
  painter.setPen(QColor(colours::kLoadingText));
  painter.drawText(kTextBaseline, tr("歌声合成中..."));
  painter.setPen(QPen(QColor(colours::kLoadingRing), kRingPenWidth));
  painter.drawEllipse(kRing);
  painter.setPen(QPen(QColor(colours::kLoadingText), kRingPenWidth));
  painter.drawArc(kRing, ArcStartAngle(), kArcSpan);
  ++frame_;
}

}  // namespace cantiva
