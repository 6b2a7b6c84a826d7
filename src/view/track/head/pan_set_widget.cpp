/*
 * Draws a pan knob and turns horizontal drags, or a number typed after a double click, into pan
 * values. Pan is held as −1 to 1, while the texts and the signal use ten times that. A press
 * records the starting pan and position, moves recompute the pan from those two, and both drags
 * and typing report through SetPreviewPan.
 */
#include "view/track/head/pan_set_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "view/common/theme/track_head_theme.h"
#include "view/track/head/focus_clear_line_edit.h"
#include "view/track/head/widget_value_indicator.h"

namespace cantiva {

namespace th = theme::track_head;

namespace {

// The song keeps pan ten times the knob's value.
constexpr double kSongPanScale = 10;
// Pixels of horizontal travel across the knob's whole range (−1 … 1).
constexpr double kFullTravel = 200;
// The track arc leaves an 80° gap at the bottom; the value turns up to ±140° from the top.
constexpr int kArcStartDegrees = 310;
// Counterclockwise from 310° the arc passes over the top and ends at 590°, which is 230°; the gap
// is 230° to 310°.
constexpr int kArcSpanDegrees = 280;
constexpr int kTopDegrees = 90;
constexpr double kValueDegrees = 140;
// This angle goes into cos and sin with y pointing down, so it grows clockwise and has the top at
// 270°, whereas drawArc counts counterclockwise and has it at 90°.
constexpr double kPointerRestDegrees = 270;
// QPainter arcs take sixteenths of a degree.
constexpr int kArcUnit = 16;
constexpr QPoint kEntryOffset{-2, 2};

}  // namespace

PanSetWidget::PanSetWidget(QWidget* parent)
    : QWidget(parent),
      indicator_(new WidgetValueIndicator(this)),
      entry_(new FocusClearLineEdit(this)) {
  setObjectName(QStringLiteral("PanSetWidget"));
  setFixedSize(th::kPanSize);
  entry_->setGeometry(QRect(kEntryOffset, th::kPanEntrySize));
  connect(entry_, &FocusClearLineEdit::CommitValue, this, &PanSetWidget::CommitTyped);
}

PanSetWidget::~PanSetWidget() {
  // Leaving the entry commits it, and a parent's destruction takes the focus from it: by then
  // this object is half gone, so it hears nothing more.
  disconnect(entry_, nullptr, this, nullptr);
}

void PanSetWidget::setCurPan(float pan) {
  pan_ = pan;
  update();
}

void PanSetWidget::ComputorPan(double x) {
  // Measured from the press, not from the last move: starting at 0, 50 px to the right gives 0.5,
  // and 150 px stays at 1 until the pointer is back within 100 px.
  pan_ = std::clamp(pan_at_press_ + (x - press_x_) / kFullTravel * 2, -1.0, 1.0);
  update();
}

void PanSetWidget::SetPreviewPan(bool final) {
  // A pan of −0.25 reads "L 2.5" and is emitted as −2.5; the centre reads "R 0.0".
  const QString side = pan_ < 0 ? QStringLiteral("L ") : QStringLiteral("R ");
  indicator_->setText(side + QString::number(kSongPanScale * std::abs(pan_), 'f', 1));
  emit CommitValue(final, pan_ * kSongPanScale, pan_at_press_ * kSongPanScale);
}

void PanSetWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int wd = width() - 1;
  const int hd = height() - 1;
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(th::kControlField));
  painter.drawEllipse(QRect(2, 2, wd - 3, hd - 3));
  const QRectF ring(1, 1, wd - 1, hd - 1);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(th::kPanTrack), 2));
  painter.drawArc(ring, kArcStartDegrees * kArcUnit, kArcSpanDegrees * kArcUnit);
  painter.setPen(QPen(QColor(th::kPanValue), 2));
  // A negative span runs clockwise, so positive pan fills to the right. Pan 0.5 gives 70 whole
  // degrees, a span of −1120.
  painter.drawArc(ring, kTopDegrees * kArcUnit,
                  -static_cast<int>(std::trunc(pan_ * kValueDegrees)) * kArcUnit);
  const double theta = (kPointerRestDegrees + pan_ * kValueDegrees) * std::numbers::pi / 180;
  const QPointF centre = ring.center();
  const double reach = (wd - 1) / 2.0;
  painter.setPen(QPen(QColor(th::kPanPointer), 2));
  painter.drawLine(centre, centre + QPointF(std::cos(theta), std::sin(theta)) * reach);
}

void PanSetWidget::mousePressEvent(QMouseEvent* event) {
  pan_at_press_ = pan_;
  press_x_ = event->position().x();
  PlaceIndicator(indicator_, this, event->globalPosition(), th::kPanIndicatorOffset);
  indicator_->show();
  dragging_ = true;
}

void PanSetWidget::mouseMoveEvent(QMouseEvent* event) {
  // The second press of a double click arrives as a double click event and does not set dragging_,
  // so moves during it are ignored.
  if (!dragging_) return;
  ComputorPan(event->position().x());
  PlaceIndicator(indicator_, this, event->globalPosition(), th::kPanIndicatorOffset);
  SetPreviewPan(false);
}

void PanSetWidget::mouseReleaseEvent(QMouseEvent*) {
  SetPreviewPan(true);
  indicator_->hide();
  dragging_ = false;
}

void PanSetWidget::mouseDoubleClickEvent(QMouseEvent*) {
  entry_->setText(QString::number(pan_ * kSongPanScale, 'f', 1));
  entry_->show();
  entry_->selectAll();
  entry_->setFocus();
}

void PanSetWidget::CommitTyped(const QString& text) {
  entry_->hide();
  // Text that is not a number converts to 0 and centres the pan; 25 is limited to 1. The pan at
  // press reported next is that of the latest press on the knob.
  pan_ = std::clamp(text.toDouble() / kSongPanScale, -1.0, 1.0);
  SetPreviewPan(true);
  update();
}

}  // namespace cantiva
