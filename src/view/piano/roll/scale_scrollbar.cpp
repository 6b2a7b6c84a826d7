/*
 * Lays out, paints and drives a scroll bar that also zooms its axis. Parts are rectangles measured
 * along the bar, and Oriented turns them for the vertical one. A press picks the drag state and
 * stores the starting value or factor, a move applies the whole distance from the press to that
 * start, and the release runs the arrows and zoom buttons before going back to idle. Zooming goes
 * through SetFactorKeepingCentre, which puts the centre tick or pitch back in place.
 */
#include "view/piano/roll/scale_scrollbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/canvas/time_line_widget.h"
#include "view/common/theme/piano_theme.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/piano_widget.h"
#include "view/piano/roll/roll_units.h"

namespace cantiva {

namespace {

namespace colours = theme::piano;

constexpr double kBodyRadius = 4;
constexpr double kGrooveRadius = 2;
constexpr double kSignRadius = 1;

}  // namespace

ScaleScrollbar::ScaleScrollbar(PianoState* state, QWidget* parent, Qt::Orientation orientation)
    : BaseScrollbar(parent, orientation), state_(state) {}

QSize ScaleScrollbar::sizeHint() const {
  return orientation() == Qt::Horizontal ? QSize(kHintLength, kThickness)
                                         : QSize(kThickness, kHintLength);
}

BaseScale* ScaleScrollbar::Axis() const {
  if (orientation() == Qt::Horizontal) return state_->scale_x();
  return state_->scale_y();
}

int ScaleScrollbar::Last() const {
  // Index of the last pixel along the bar: 399 for a bar 400 px long.
  return (orientation() == Qt::Horizontal ? width() : height()) - 1;
}

// For 400 px this is 399 + 1 - 164 = 236, the pixels from 20 to 255 that SlideBarBackgroundRect
// covers.
int ScaleScrollbar::TrackLength() const { return Last() + 1 - kTrackSpare; }

double ScaleScrollbar::Along(const QPointF& point) const {
  return orientation() == Qt::Horizontal ? point.x() : point.y();
}

QRect ScaleScrollbar::Oriented(int left, int top, int right, int bottom) const {
  if (orientation() == Qt::Horizontal) return {QPoint(left, top), QPoint(right, bottom)};
  return {QPoint(top, left), QPoint(bottom, right)};
}

QRect ScaleScrollbar::SlideBackgroundRect() const { return Oriented(0, 0, Last() - 124, 15); }
QRect ScaleScrollbar::SlideBarBackgroundRect() const {
  return Oriented(kTrackStart, 0, Last() - 144, 15);
}
QRect ScaleScrollbar::ZoomInBtnRect() const { return Oriented(Last() - 121, 0, Last() - 106, 15); }
QRect ScaleScrollbar::SlideControlRect() const {
  return Oriented(Last() - 103, 0, Last() - 18, 15);
}
QRect ScaleScrollbar::SlideControlValidRect() const {
  return Oriented(Last() - 97, 6, Last() - 24, 9);
}
QRect ScaleScrollbar::ZoomUpBtnRect() const { return Oriented(Last() - 15, 0, Last(), 15); }

// The thumb's length is the page's share of the whole content, in integer arithmetic. With a range
// of 300, a page of 100 and a track of 200 it is 100 * 200 / 400 = 50; value 150 then puts it at
// 150 / 300 * 150 + 20 = 95, covering 95 to 144.
QRect ScaleScrollbar::SlideBarRect() const {
  const int track = TrackLength();
  const int range = maximum() - minimum();
  const int length = range + pageStep() > 0 ? pageStep() * track / (range + pageStep()) : track;
  // A zero range must not reach the division below, so the thumb then rests at the track's start.
  const int position =
      value() == minimum() || range == 0
          ? kTrackStart
          : static_cast<int>(double(track - length) / range * (value() - minimum()) + kTrackStart);
  return Oriented(position, 4, position + length - 1, 11);
}

QRect ScaleScrollbar::SlideControlBtnRect() const {
  BaseScale* axis = Axis();
  const double span = axis->MaxScaleFactor() - axis->MinScaleFactor();
  // An axis with a single possible factor keeps the knob at the start instead of dividing by zero.
  // Otherwise the 10 px knob travels 70 px: halfway through the range k is 35.
  const double t = span > 0 ? (axis->scale_factor() - axis->MinScaleFactor()) / span : 0;
  const int k = static_cast<int>(t * 70);
  return Oriented(Last() - 100 + k, 3, Last() - 91 + k, 12);
}

double ScaleScrollbar::CentreAnchor() const {
  PianoWidget* view = state_->widget();
  const QSize size = view->viewport()->size();
  if (orientation() == Qt::Horizontal) {
    return static_cast<int>(view->mapToSceneForX((size.width() - 1) / 2) /
                            state_->scale_x()->PixelsPerTick());
  }
  // Pitch falls as y grows, so rows are counted down from 128: scene y 1010 at 20 px a row gives
  // 128 - 50.5 = 77.5. The fraction is kept, unlike the whole tick above.
  return roll::kPitchCount -
         view->mapToSceneForY((size.height() - 1) / 2) / roll::RowHeight(*state_->scale_y());
}

void ScaleScrollbar::SetFactorKeepingCentre(double factor) {
  PianoWidget* view = state_->widget();
  // Must be read before the factor changes, since it is computed from the scale still in force.
  const double anchor = CentreAnchor();
  Axis()->set_scale_factor(factor);
  const QSize size = view->viewport()->size();
  if (orientation() == Qt::Horizontal) {
    view->AlignTickToX(static_cast<int>(anchor), (size.width() - 1) / 2);
  } else {
    view->AlignPitchToY(anchor, (size.height() - 1) / 2);
  }
  view->time_line()->update();
}

void ScaleScrollbar::mousePressEvent(QMouseEvent* event) {
  press_point_ = event->position();
  const QPoint point = event->position().toPoint();
  const double p = Along(event->position());
  BaseScale* axis = Axis();
  const double span = axis->MaxScaleFactor() - axis->MinScaleFactor();
  // The thumb lies inside the track and the knob inside its control, so the smaller part has to be
  // tested first.
  if (SlideBarRect().contains(point)) {
    drag_state_ = kThumb;
    value_at_press_ = value();
  } else if (SlideBarBackgroundRect().contains(point)) {
    drag_state_ = kThumb;
    setValue(static_cast<int>((maximum() - minimum()) * (p - kTrackStart) / TrackLength()));
    // Read back after setValue, which clamps to the bar's limits, so that a following drag starts
    // from the value really set.
    value_at_press_ = value();
  } else if (SlideControlBtnRect().contains(point)) {
    drag_state_ = kKnob;
    factor_at_press_ = axis->scale_factor();
  } else if (SlideControlRect().contains(point)) {
    // The groove starts at Last() - 97, so a press 37 px into its 74 chooses the middle of the
    // range.
    SetFactorKeepingCentre(axis->MinScaleFactor() + (p - (Last() - 97)) / kGrooveLength * span);
    factor_at_press_ = axis->scale_factor();
    drag_state_ = kKnob;
  } else {
    drag_state_ = kPressedElsewhere;
  }
  event->accept();
  update();
}

void ScaleScrollbar::mouseMoveEvent(QMouseEvent* event) {
  // Measured from the press and not from the previous move, so truncation to whole values does not
  // add up during a drag.
  const double moved = Along(event->position()) - Along(press_point_);
  if (drag_state_ == kThumb) {
    setValue(static_cast<int>((maximum() - minimum()) * moved / TrackLength()) + value_at_press_);
    state_->widget()->time_line()->update();
  } else if (drag_state_ == kKnob) {
    BaseScale* axis = Axis();
    const double span = axis->MaxScaleFactor() - axis->MinScaleFactor();
    SetFactorKeepingCentre(factor_at_press_ + span * moved / kGrooveLength);
  }
  event->accept();
}

void ScaleScrollbar::mouseReleaseEvent(QMouseEvent* event) {
  if (drag_state_ == kPressedElsewhere) {
    const QPoint point = event->position().toPoint();
    BaseScale* axis = Axis();
    const double step = (axis->MaxScaleFactor() - axis->MinScaleFactor()) / kButtonSteps;
    // Despite its name this button lowers the factor, and ZoomUpBtnRect raises it. With factors
    // from 1 to 3 one click changes the factor by 0.2.
    if (ZoomInBtnRect().contains(point)) SetFactorKeepingCentre(axis->scale_factor() - step);
    if (ZoomUpBtnRect().contains(point)) SetFactorKeepingCentre(axis->scale_factor() + step);
    const double p = Along(event->position());
    if (p <= kTrackStart - 1) setValue(value() - pageStep());
    if (Last() - 143 < p && p < Last() - 123) setValue(value() + pageStep());
  }
  drag_state_ = kIdle;
  event->accept();
  update();
}

void ScaleScrollbar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const int l = Last();
  const auto rounded = [&](QRect rect, double radius) {
    painter.drawRoundedRect(QRectF(rect), radius, radius);
  };
  // These spans repeat those of the Rect methods used for hit testing, so a change to one needs
  // the same change to the other.
  painter.setBrush(QColor(colours::kZoomBarBody));
  rounded(Oriented(0, 0, l - 124, 15), kBodyRadius);
  rounded(Oriented(l - 103, 0, l - 18, 15), kBodyRadius);
  rounded(Oriented(l - 121, 0, l - 106, 15), kBodyRadius);
  rounded(Oriented(l - 15, 0, l, 15), kBodyRadius);
  painter.setBrush(QColor(colours::kZoomGroove));
  rounded(Oriented(l - 97, 6, l - 24, 9), kGrooveRadius);
  painter.setBrush(QColor(colours::kZoomBarMark));
  const auto point = [&](int along, int across) {
    return orientation() == Qt::Horizontal ? QPointF(along, across) : QPointF(across, along);
  };
  painter.drawPolygon(QPolygonF({point(6, 8), point(11, 13), point(11, 3)}));
  painter.drawPolygon(QPolygonF({point(l - 129, 8), point(l - 134, 3), point(l - 134, 13)}));
  rounded(Oriented(l - 117, 7, l - 110, 8), kSignRadius);
  rounded(Oriented(l - 11, 7, l - 4, 8), kSignRadius);
  rounded(Oriented(l - 8, 4, l - 7, 11), kSignRadius);
  painter.setBrush(QColor(drag_state_ == kThumb ? colours::kZoomBarMark : colours::kZoomBarIdle));
  rounded(SlideBarRect(), kBodyRadius);
  painter.setBrush(QColor(drag_state_ == kKnob ? colours::kZoomBarMark : colours::kZoomBarIdle));
  painter.drawEllipse(QRectF(SlideControlBtnRect()));
}

}  // namespace cantiva
