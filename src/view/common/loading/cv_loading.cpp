/*
 * Two timers drive the dialog: a repeating one turns the dot pattern and asks for a repaint, and a
 * single-shot one closes the dialog. ShowLoading starts both and HideLoading stops both. The dots'
 * centres stay as the constructor set them; only the colours and radii move between them, and
 * paintEvent just reads the three arrays.
 */
#include "view/common/loading/cv_loading.h"

#include <QPainter>
#include <algorithm>

#include "util/single_instance.h"
#include "view/common/clock/ui_clock.h"
#include "view/common/util/screen_util.h"

namespace cantiva {

namespace {

// Offsets of the dots from the dialog's centre, clockwise from the left.
constexpr std::array<QPoint, CvLoading::kDotCount> kDotOffsets = {
    QPoint(-35, -5), QPoint(-25, -25), QPoint(-5, -35), QPoint(15, -25),
    QPoint(25, -5),  QPoint(15, 15),   QPoint(-5, 25),  QPoint(-25, 15)};
constexpr QColor kBackground(0, 0, 0, 100);
constexpr qreal kCornerRadius = 5;
// Applied after the background is drawn, so only the ring moves: the leftmost dot's centre lands
// at x = 75 - 35 + 7 = 47.
constexpr int kPaintShiftX = 7;

}  // namespace

CvLoading* CvLoading::instance() { return SingleInstance<CvLoading>::Get(); }

CvLoading::CvLoading() {
  setWindowFlags(Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(kSide, kSide);
  setModal(true);
  const QPoint centre(width() / 2, height() / 2);
  for (int i = 0; i < kDotCount; ++i) {
    colours_[i] = QColor(255, 255, 255);
    // Radii run from 1 to 8 around the ring. Later steps only reorder these values, so the eight
    // sizes stay the same.
    radii_[i] = i + 1;
    centres_[i] = centre + kDotOffsets[i];
  }
  animation_timer_ = UiClock::instance()->CreateTimer(this);
  connect(animation_timer_, &UiTimer::timeout, this, [this] {
    ColorLoop();
    update();
  });
  auto_hide_timer_ = UiClock::instance()->CreateTimer(this);
  auto_hide_timer_->setSingleShot(true);
  connect(auto_hide_timer_, &UiTimer::timeout, this, &CvLoading::HideLoading);
}

CvLoading::~CvLoading() = default;

void CvLoading::ShowLoading() {
  if (isVisible()) return;
  move(ScreenUtil::instance()->GetCenterPos(kSide, kSide));
  show();
  auto_hide_timer_->start(kAutoHideMs);
  animation_timer_->start(kAnimationMs);
}

void CvLoading::HideLoading() {
  // The timers stop before the visibility test, so they end even when the dialog is already
  // hidden.
  auto_hide_timer_->stop();
  animation_timer_->stop();
  if (isVisible()) close();
}

void CvLoading::ColorLoop() {
  // Moves the last element to the front: radii 1, 2, ..., 8 become 8, 1, ..., 7. The centres run
  // clockwise, so the pattern turns clockwise and is back at its start after eight steps.
  std::rotate(colours_.begin(), colours_.end() - 1, colours_.end());
  std::rotate(radii_.begin(), radii_.end() - 1, radii_.end());
}

void CvLoading::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kBackground);
  painter.drawRoundedRect(rect(), kCornerRadius, kCornerRadius, Qt::AbsoluteSize);
  painter.translate(kPaintShiftX, 0);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (int i = 0; i < kDotCount; ++i) {
    const int r = radii_[i];
    painter.setPen(QPen(colours_[i], 1));
    painter.setBrush(colours_[i]);
    const QPoint& c = centres_[i];
    // A QRect made from two points includes both corners, hence the - 1: radius 3 around x = 40
    // covers 37 to 42, which is 6 pixels or twice the radius.
    painter.drawEllipse(QRect(QPoint(c.x() - r, c.y() - r), QPoint(c.x() + r - 1, c.y() + r - 1)));
  }
}

}  // namespace cantiva
