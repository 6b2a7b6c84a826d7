/*
 * Paints a slider whose length and position follow from range, value and page step, and turns
 * mouse input on it into scrolling or zoom requests. Moves without a press pick the hover zone; a
 * press keeps that zone along with the value and slider length of the moment, and DragTo uses them
 * to either set the value or emit a ratio. Zooming is left to whoever receives the signals: the
 * bar does not change its own range or page step.
 */
#include "view/canvas/base_scrollbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "view/common/theme/canvas_theme.h"

namespace cantiva {

namespace {

namespace tc = theme::canvas;

// An end zone reaches (thickness + margin) / 2 into the slider; the margin is 4 px, or half
// the slider on a slider of 8 px or less.
constexpr int kEndZoneMargin = 4;
constexpr int kEndZoneMinSlider = 8;

}  // namespace

BaseScrollbar::BaseScrollbar(QWidget* parent, Qt::Orientation orientation)
    : QAbstractSlider(parent) {
  setOrientation(orientation);
  setAutoFillBackground(false);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setAttribute(Qt::WA_NoSystemBackground, true);
  // Moves without a button set the hover zone; without tracking it would stay kZoneNone and
  // presses would be ignored.
  setMouseTracking(true);
  setSizePolicy(orientation == Qt::Horizontal
                    ? QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed)
                    : QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding));
}

QSize BaseScrollbar::sizeHint() const {
  return orientation() == Qt::Horizontal
             ? QSize(tc::kScrollBarHintLength, tc::kScrollBarThickness)
             : QSize(tc::kScrollBarThickness, tc::kScrollBarVerticalHintLength);
}

bool BaseScrollbar::userChangingScale() const {
  return pressed_ && (hover_zone_ == kZoneStartEnd || hover_zone_ == kZoneFarEnd);
}

int BaseScrollbar::along() const { return orientation() == Qt::Horizontal ? width() : height(); }

int BaseScrollbar::thickness() const {
  return orientation() == Qt::Horizontal ? height() : width();
}

int BaseScrollbar::AlongOf(const QPoint& point) const {
  return orientation() == Qt::Horizontal ? point.x() : point.y();
}

// The page's share of the whole span: range 0 to 300 with page step 100 on a 400 px bar gives 100
// * 400 / 400 = 100 px. The length never falls below the bar's thickness, so the slider can still
// be grabbed, and an empty span fills the bar.
double BaseScrollbar::sliderLength() const {
  const double span = static_cast<double>(maximum()) - minimum() + pageStep();
  const double length = span > 0 ? pageStep() * static_cast<double>(along()) / span : along();
  return std::max(static_cast<double>(thickness()), length);
}

int BaseScrollbar::sliderBegin() const {
  if (value() == minimum() || maximum() == minimum()) return 0;
  // Spreads the values over the track the slider leaves free, so the largest value puts its end at
  // the bar's end even when the length was raised to the minimum. In the 400 px example, value 150
  // begins at (400 - 100) / 300 * 150 = 150.
  return static_cast<int>((along() - sliderLength()) / (maximum() - minimum()) *
                          (value() - minimum()));
}

QRect BaseScrollbar::sliderRect() const {
  const int begin = sliderBegin();
  const int end = begin + static_cast<int>(sliderLength()) - 1;
  if (orientation() == Qt::Horizontal) return QRect(QPoint(begin, 0), QPoint(end, height() - 1));
  return QRect(QPoint(0, begin), QPoint(width() - 1, end));
}

double BaseScrollbar::sliderPosBase() const {
  if (maximum() == minimum()) return 0;
  return (along() - sliderLength()) / (maximum() - minimum());
}

void BaseScrollbar::UpdateHoverZone(const QPoint& point) {
  const QRect slider = sliderRect();
  can_operator_ = false;
  Qt::CursorShape cursor = Qt::ArrowCursor;
  if (!slider.contains(point)) {
    hover_zone_ = kZoneNone;
  } else if (!user_can_change_scale_) {
    hover_zone_ = kZoneSlider;
  } else {
    const int length = static_cast<int>(sliderLength());
    const int margin = length > kEndZoneMinSlider ? kEndZoneMargin : length / 2;
    // With a thickness of 10 and a long slider this is 7: on a slider from 100 to 199, 100 to 106
    // is the start zone and 193 to 199 the far one. Where the zones overlap on a short slider, the
    // start zone wins.
    const int half = (thickness() + margin) / 2;
    const int p = AlongOf(point);
    const int begin = orientation() == Qt::Horizontal ? slider.left() : slider.top();
    const int end = orientation() == Qt::Horizontal ? slider.right() : slider.bottom();
    if (p < begin + half) {
      hover_zone_ = kZoneStartEnd;
    } else if (p > end - half) {
      hover_zone_ = kZoneFarEnd;
    } else {
      hover_zone_ = kZoneSlider;
    }
    if (hover_zone_ != kZoneSlider) {
      cursor = Qt::SizeHorCursor;
      can_operator_ = true;
      // Sent on hover, before any press, and again for each move within an end zone, so a receiver
      // can get several in a row with no userAskChangeScaleEnd between them.
      emit userAskChangeScaleBegin(hover_zone_ == kZoneStartEnd ? kStartEnd : kFarEnd);
    }
  }
  setCursor(cursor);
}

void BaseScrollbar::mousePressEvent(QMouseEvent* event) {
  // Relies on the zone found by the last move; a press beside the slider goes on to the parent.
  if (hover_zone_ == kZoneNone) {
    event->ignore();
    return;
  }
  pressed_ = true;
  press_point_ = event->position().toPoint();
  value_at_press_ = value();
  page_step_at_press_ = pageStep();
  // A rescale during the drag can change the slider's length, so ratios are taken from the length
  // at the press.
  slider_length_at_press_ = sliderLength();
  event->accept();
}

void BaseScrollbar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (pressed_) {
    DragTo(point);
    event->accept();
  } else {
    UpdateHoverZone(point);
  }
  update();
}

void BaseScrollbar::DragTo(const QPoint& point) {
  const int moved = AlongOf(point) - AlongOf(press_point_);
  if (hover_zone_ == kZoneStartEnd || hover_zone_ == kZoneFarEnd) {
    // Pulling an end outwards lengthens the slider. From 100 px, moving 20 px to the right gives a
    // ratio of 1.2 at the far end and 0.8 at the start end. Lengths down to the thickness or less
    // send no request.
    const double length = slider_length_at_press_ + (hover_zone_ == kZoneFarEnd ? moved : -moved);
    if (length > thickness()) emit userAskChangeScale(length / slider_length_at_press_);
    return;
  }
  // Comes before setValue, so listeners know of the user's hand before valueChanged arrives, and
  // it is sent even if the value stays.
  emit valueChangedByUser();
  // Nothing to scroll (or no room to move the slider): the value stays.
  const double per_value = sliderPosBase();
  if (per_value <= 0) return;
  setValue(static_cast<int>(value_at_press_ + moved / per_value));
}

void BaseScrollbar::mouseReleaseEvent(QMouseEvent* event) {
  // Has to run before pressed_ is cleared, because userChangingScale depends on it.
  if (userChangingScale()) emit userAskChangeScaleEnd();
  pressed_ = false;
  event->accept();
  update();
}

void BaseScrollbar::leaveEvent(QEvent* event) {
  hover_zone_ = kZoneNone;
  update();
  QAbstractSlider::leaveEvent(event);
}

void BaseScrollbar::wheelEvent(QWheelEvent* event) {
  const QPoint angle = event->angleDelta();
  // A mostly vertical gesture with some sideways drift, such as (30, -120), is left to the parent,
  // while a purely vertical wheel (0, -120) still moves a horizontal bar.
  if (orientation() == Qt::Horizontal && angle.x() != 0 &&
      std::abs(angle.x()) <= std::abs(angle.y())) {
    event->ignore();
    return;
  }
  // A scroll bar moves down for a wheel turned towards the user, unlike a plain slider.
  QWheelEvent reversed(event->position(), event->globalPosition(), event->pixelDelta(), -angle,
                       event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                       event->source(), event->pointingDevice());
  QAbstractSlider::wheelEvent(&reversed);
  event->setAccepted(reversed.isAccepted());
}

void BaseScrollbar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(tc::kScrollBarSlider));
  const QRect slider = sliderRect();
  const int radius = thickness() / 2;
  painter.drawRoundedRect(slider, radius, radius);
  // The outline and the grip lines mark a slider whose ends can be dragged; a plain one is
  // finished here.
  if (!user_can_change_scale_) return;
  painter.setOpacity(tc::kScrollBarOutlineOpacity);
  painter.setPen(Qt::white);
  painter.setBrush(Qt::transparent);
  painter.drawRoundedRect(slider, radius, radius);
  // Too short to hold both grip lines apart.
  if (sliderLength() < thickness() + tc::kScrollBarGripMinExtra) return;
  const int inset = radius + tc::kScrollBarGripInset;
  if (orientation() == Qt::Horizontal) {
    painter.drawLine(slider.left() + inset, slider.top(), slider.left() + inset, slider.bottom());
    painter.drawLine(slider.right() - inset, slider.top(), slider.right() - inset, slider.bottom());
  } else {
    painter.drawLine(slider.left(), slider.top() + inset, slider.right(), slider.top() + inset);
    painter.drawLine(slider.left(), slider.bottom() - inset, slider.right(),
                     slider.bottom() - inset);
  }
}

void BaseScrollbar::resizeEvent(QResizeEvent* event) {
  QAbstractSlider::resizeEvent(event);
  update();
}

}  // namespace cantiva
