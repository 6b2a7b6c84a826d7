/*
 * Keeps the view's hidden own scroll bars and the custom ones in the same state, and turns pointer
 * input into scrolling. The own bars hold the real scroll position: a custom bar's new value goes
 * to its own bar, whose change signals lead to SyncScrollBars, which copies the state back and
 * places the custom bars. A press records where the pointer and both bars stood; later moves pan
 * relative to that record or pick an edge direction for the timer, and a release clears it.
 * Panning and auto-scroll act through the custom bars, so without one an axis stays put.
 */
#include "view/canvas/base_graphics_widget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>

#include "view/canvas/base_scrollbar.h"
#include "view/common/clock/ui_clock.h"
#include "view/common/theme/canvas_theme.h"

namespace cantiva {

namespace {

using theme::canvas::kScrollBarInset;

int BarValue(const BaseScrollbar* bar) { return bar != nullptr ? bar->value() : 0; }

// Copies the state of the view's own bar into the custom one. The range is set with the
// custom bar's signals held, so that a value clamped on the way never reaches the own bar.
void CopyBar(const QScrollBar* own, BaseScrollbar* bar) {
  if (bar == nullptr) return;
  const int minimum = own->minimum();
  const int maximum = own->maximum();
  const int value = own->value();
  {
    const QSignalBlocker hold(bar);
    bar->setRange(minimum, maximum);
    bar->setPageStep(own->pageStep());
    bar->setSingleStep(own->singleStep());
  }
  // Signals are live again here. If this changes the custom bar, its valueChanged hands the own
  // bar the value it already has, which a Qt slider ignores, so the two do not call each other
  // endlessly.
  bar->setValue(value);
}

}  // namespace

BaseGraphicsWidget::BaseGraphicsWidget(QWidget* parent)
    : QGraphicsView(parent), auto_scroll_timer_(UiClock::instance()->CreateTimer(this)) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setFocusPolicy(Qt::StrongFocus);
  setCacheMode(QGraphicsView::CacheBackground);
  // One rectangle around what changed: a region of every changed item's rectangle costs time
  // in the square of their number to build (an edit of 2,000 notes changes 4,000 of them), and
  // is then sent to the display one rectangle at a time.
  setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
  // Hidden, not gone: the own bars still keep the range and value that the custom bars copy.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto_scroll_timer_->setSingleShot(false);
  connect(auto_scroll_timer_, &UiTimer::timeout, this, &BaseGraphicsWidget::DoAutoScroll);
}

void BaseGraphicsWidget::set_hor_bar(BaseScrollbar* bar) {
  hor_bar_ = bar;
  InstallBar(bar, horizontalScrollBar());
}

void BaseGraphicsWidget::set_ver_bar(BaseScrollbar* bar) {
  ver_bar_ = bar;
  InstallBar(bar, verticalScrollBar());
}

void BaseGraphicsWidget::InstallBar(BaseScrollbar* bar, QScrollBar* own) {
  if (bar == nullptr) return;
  connect(bar, &QAbstractSlider::valueChanged, own, &QAbstractSlider::setValue);
  // The own bar stays the same when another custom bar is installed, so without unique connections
  // each of its changes would run the sync once per installation.
  connect(own, &QAbstractSlider::valueChanged, this, &BaseGraphicsWidget::SyncScrollBars,
          Qt::UniqueConnection);
  connect(own, &QAbstractSlider::rangeChanged, this, &BaseGraphicsWidget::SyncScrollBars,
          Qt::UniqueConnection);
  SyncScrollBars();
}

void BaseGraphicsWidget::SyncScrollBars() {
  // The background is cached, so a scroll or range change has to drop it to get it drawn afresh.
  resetCachedContent();
  CopyBar(horizontalScrollBar(), hor_bar_);
  CopyBar(verticalScrollBar(), ver_bar_);
  ResizeScrollBars();
}

void BaseGraphicsWidget::ResizeScrollBars() {
  const QMargins margins = viewportMargins();
  const int width = this->width();
  const int height = this->height();
  const int bottom_margin = ScrollbarBottomMargin();
  // isVisibleTo also counts a bar that would show once the view does, so the layout is right
  // before the view is on screen.
  const int ver_width =
      ver_bar_ != nullptr && ver_bar_->isVisibleTo(this) ? ver_bar_->sizeHint().width() : 0;
  const int hor_height = hor_bar_ != nullptr ? hor_bar_->sizeHint().height() : 0;
  if (hor_bar_ != nullptr) {
    // Both corners given to QRect belong to the rectangle, hence the -1 on the far sides: a bar 8
    // px high with its top at 100 ends at row 107.
    const int top = height - hor_height - margins.bottom() - bottom_margin - kScrollBarInset;
    hor_bar_->setGeometry(QRect(
        QPoint(margins.left() + kScrollBarInset, top),
        QPoint(width - kScrollBarInset - 1 - ver_width - margins.right(), top + hor_height - 1)));
    hor_bar_->show();
    hor_bar_->update();
  }
  if (ver_bar_ != nullptr) {
    const int bar_width = ver_bar_->sizeHint().width();
    ver_bar_->setGeometry(QRect(
        QPoint(width - bar_width - margins.right() - kScrollBarInset,
               margins.top() + kScrollBarInset),
        QPoint(width - margins.right() - kScrollBarInset - 1,
               height - kScrollBarInset - 1 - hor_height - margins.bottom() - bottom_margin)));
    // Compares against the height just set, so this has to follow setGeometry.
    ver_bar_->setVisible(sceneRect().height() > ver_bar_->height());
    ver_bar_->update();
  }
}

// Calls the virtual handler directly, so a subclass's resizeEvent runs too, with equal old and new
// sizes.
void BaseGraphicsWidget::TryResize() {
  QResizeEvent event(size(), size());
  resizeEvent(&event);
}

void BaseGraphicsWidget::DoAutoScroll() {
  const bool vertical = auto_scroll_direction_ == kUp || auto_scroll_direction_ == kDown;
  BaseScrollbar* bar = vertical ? ver_bar_ : hor_bar_;
  if (auto_scroll_direction_ == kNone || bar == nullptr) return;
  // Rounding up keeps slow speeds moving: a single step of 20 at speed 0.02 is 0.4, which becomes
  // 1 where truncation would give 0. setValue then stops at the ends of the range.
  const int step = static_cast<int>(std::ceil(bar->singleStep() * scroll_speed_));
  const bool backwards = auto_scroll_direction_ == kUp || auto_scroll_direction_ == kLeft;
  bar->setValue(bar->value() + (backwards ? -step : step));
}

void BaseGraphicsWidget::mousePressEvent(QMouseEvent* event) {
  // Kept in both coordinate systems: panning measures in the view, because the scene shifts under
  // the pointer, while the drag threshold measures in the scene.
  press_view_point_ = event->position();
  press_scene_point_ = mapToScene(event->position().toPoint());
  hor_value_at_press_ = BarValue(hor_bar_);
  ver_value_at_press_ = BarValue(ver_bar_);
  press_button_ = event->button();
  middle_pan_ = event->button() == Qt::MiddleButton;
  pressed_ = true;
  QGraphicsView::mousePressEvent(event);
}

void BaseGraphicsWidget::mouseMoveEvent(QMouseEvent* event) {
  // A pan swallows the move, so scene items do not see it.
  if (middle_pan_) {
    PanBy(event->position());
    event->accept();
    return;
  }
  if (pressed_ && press_button_ == Qt::LeftButton) {
    const QPoint rounded = event->position().toPoint();
    // Measured in the scene, so scrolling under a resting pointer counts as movement too. Until
    // the threshold is passed, a click near an edge starts no auto-scroll.
    if ((mapToScene(rounded) - press_scene_point_).manhattanLength() >
        QApplication::startDragDistance()) {
      UpdateAutoScroll(rounded);
    }
  }
  QGraphicsView::mouseMoveEvent(event);
}

void BaseGraphicsWidget::PanBy(const QPointF& view_point) {
  // Works from the values at the press, not from the last move, so truncation does not add up. In
  // an untransformed view, 30 px to the left from value 100 gives 100 - (-30) = 130. The rectangle
  // carries sizes only, so the sign is put back below.
  const QPointF delta = view_point - press_view_point_;
  const QRectF moved = viewportTransform().inverted().mapRect(
      QRectF(0, 0, std::abs(delta.x()), std::abs(delta.y())));
  if (hor_bar_ != nullptr) {
    hor_bar_->setValue(
        static_cast<int>(hor_value_at_press_ - (delta.x() < 0 ? -moved.width() : moved.width())));
  }
  if (ver_bar_ != nullptr) {
    ver_bar_->setValue(
        static_cast<int>(ver_value_at_press_ - (delta.y() < 0 ? -moved.height() : moved.height())));
  }
}

void BaseGraphicsWidget::UpdateAutoScroll(const QPoint& view_point) {
  const int x = view_point.x();
  const int y = view_point.y();
  const int last_x = viewport()->width() - 1;
  const int last_y = viewport()->height() - 1;
  auto_scroll_direction_ = kNone;
  int beyond = 0;
  // The sides are tested before top and bottom, so a corner scrolls sideways. In a viewport 500 px
  // wide, x from 0 to 9 is the left zone and from 490 to 499 the right one; points outside the
  // viewport count as well.
  if (x <= kAutoScrollZone) {
    auto_scroll_direction_ = kLeft;
    if (x < 0) beyond = -x;
  } else if (last_x - x <= kAutoScrollZone) {
    auto_scroll_direction_ = kRight;
    if (x > last_x) beyond = x - last_x;
  } else if (y <= kAutoScrollZone) {
    auto_scroll_direction_ = kUp;
    if (y < 0) beyond = -y;
  } else if (last_y - y <= kAutoScrollZone) {
    auto_scroll_direction_ = kDown;
    if (y > last_y) beyond = y - last_y;
  }
  if (auto_scroll_direction_ == kNone) {
    if (auto_scroll_timer_->isActive()) auto_scroll_timer_->stop();
    return;
  }
  // 150 px outside gives speed 0.5; 3 px would give 0.01 and is raised to the minimum of 0.02.
  if (beyond > 0) scroll_speed_ = std::max(min_scroll_speed_, beyond / kScrollSpeedDistance);
  if (!auto_scroll_timer_->isActive()) auto_scroll_timer_->start(kAutoScrollIntervalMs);
}

void BaseGraphicsWidget::mouseReleaseEvent(QMouseEvent* event) {
  // Ends the gesture first, so the timer is already stopped when scene items get the release.
  // Releasing any button ends it.
  EndPointerGesture();
  QGraphicsView::mouseReleaseEvent(event);
}

void BaseGraphicsWidget::EndPointerGesture() {
  middle_pan_ = false;
  pressed_ = false;
  press_button_ = Qt::NoButton;
  press_scene_point_ = QPointF();
  press_view_point_ = QPointF();
  hor_value_at_press_ = 0;
  ver_value_at_press_ = 0;
  auto_scroll_direction_ = kNone;
  if (auto_scroll_timer_->isActive()) auto_scroll_timer_->stop();
  scroll_speed_ = min_scroll_speed_;
}

void BaseGraphicsWidget::wheelEvent(QWheelEvent* event) {
  if (!event->modifiers().testFlag(Qt::ShiftModifier)) {
    QGraphicsView::wheelEvent(event);
    return;
  }
  // Integer division: a notch of 120 becomes 7, and less than 16 becomes 0. The vertical part
  // passes unchanged.
  const QPoint angle(event->angleDelta().x() / kShiftWheelDivisor, event->angleDelta().y());
  QWheelEvent slowed(event->position(), event->globalPosition(), event->pixelDelta(), angle,
                     event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                     event->source(), event->pointingDevice());
  QGraphicsView::wheelEvent(&slowed);
  // Qt looks at the original event to decide whether the parent gets it, so the copy's answer is
  // carried over.
  event->setAccepted(slowed.isAccepted());
}

void BaseGraphicsWidget::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  // The view's own bars change their page step after their range, and a page step alone
  // announces nothing: copy them again, or the custom sliders keep the length of the old size.
  SyncScrollBars();
}

}  // namespace cantiva
