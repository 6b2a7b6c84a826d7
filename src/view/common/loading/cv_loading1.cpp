/*
 * Each timer tick advances one angle and requests a repaint, and paintEvent draws the same ring
 * turned by that angle. The drawing is done in design units around the origin.
 */
#include "view/common/loading/cv_loading1.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "view/common/clock/ui_clock.h"

namespace cantiva {

namespace {

constexpr int kFullTurn = 360;
constexpr QRectF kOuterRing(-40, -40, 80, 80);
constexpr QRectF kInnerRing(-30, -30, 60, 60);
constexpr qreal kRingSweep = 270;

}  // namespace

CvLoading1::CvLoading1(QWidget* parent) : QWidget(parent) {
  timer_ = UiClock::instance()->CreateTimer(this);
  connect(timer_, &UiTimer::timeout, this, &CvLoading1::refresh);
  timer_->start(kStepMs);
}

void CvLoading1::refresh() {
  // Keeps the angle within 0 to 359, as 359 is followed by 0.
  angle_ = angle_ == kFullTurn - 1 ? 0 : angle_ + 1;
  update();
}

void CvLoading1::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  // The integer halves: the ring's centre sits on a whole pixel.
  const QPoint centre(width() / 2, height() / 2);
  painter.translate(centre);
  // A widget whose smaller side is 100 px gets a scale of 0.5, so the outer radius of 40 units
  // becomes 20 px.
  const qreal scale = std::min(width(), height()) / kDesignSide;
  painter.scale(scale, scale);
  QConicalGradient gradient(0, 0, 0);
  gradient.setColorAt(0, QColor("#C4C4C4"));
  gradient.setColorAt(1, QColor("#FFFFFFFF"));
  QPainterPath arc;
  // Starting at the centre makes a pie slice; taking the inner circle out of it leaves a band 10
  // units thick.
  arc.moveTo(0, 0);
  arc.arcTo(kOuterRing, 0, kRingSweep);
  QPainterPath hole;
  hole.addEllipse(kInnerRing);
  painter.setPen(Qt::NoPen);
  painter.rotate(angle_);
  painter.fillPath(arc.subtracted(hole), gradient);
}

}  // namespace cantiva
