/*
 * Turns wheel, pinch, click and playback events into zooming, scrolling and seeking along the time
 * axis. Zooms share one pattern: read the tick under an anchor, change the factor, then scroll
 * until that tick is back at the anchor. Requests from other widgets arrive as signals of the
 * shared axis and end in the same handlers. The flag view_scroll_ decides whether playback may
 * scroll the view; a plain wheel clears it, and the timer or a new start of playback sets it
 * again.
 */
#include "view/canvas/cv_graphics_widget.h"

#include <QNativeGestureEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "view/canvas/canvas_snapping.h"
#include "view/canvas/canvas_time.h"
#include "view/canvas/canvas_units.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/canvas/time_line_widget.h"
#include "view/canvas/time_scale_widget.h"
#include "view/common/clock/ui_clock.h"
#include "view/edit/audio/audio_control.h"

namespace cantiva {

CvGraphicsWidget::CvGraphicsWidget(QWidget* parent)
    : BaseGraphicsWidget(parent),
      scale_x_(new ScaledXAxis(this, this, canvas::kPixelsPerTick, 1.0)),
      time_scale_(nullptr),
      time_line_(nullptr),
      view_scroll_timer_(UiClock::instance()->CreateTimer(this)) {
  setDragMode(QGraphicsView::RubberBandDrag);
  // The grid depends on the factor, so a cached background would show the old spacing; RepaintGrid
  // drops it before asking for a repaint.
  connect(scale_x_, &BaseScale::ScaleChanged, this, &CvGraphicsWidget::RepaintGrid);
  connect(scale_x_, &BaseScale::OtherWidgetNativeEventChanged, this,
          &CvGraphicsWidget::NativeGestureEvent);
  connect(scale_x_, &BaseScale::OtherWidgetScrollChanged, this,
          [this](QWheelEvent* event) { wheelEvent(event); });
  connect(scale_x_, &BaseScale::OtherWidgetScaleXChanged, this, &CvGraphicsWidget::ScaleXHandler);
  connect(scale_x_, &BaseScale::OtherWidgetScrollXChanged, this, &CvGraphicsWidget::AlignTickToX);

  time_scale_ = new TimeScaleWidget(scale_x_, this);
  QMargins margins = viewportMargins();
  // The top margin keeps a strip free for the ruler, so the ruler has to exist before its height
  // can be read here.
  margins.setTop(time_scale_->height());
  setViewportMargins(margins);
  time_line_ = new TimeLineWidget(scale_x_, this);

  AudioControl* control = AudioControl::instance();
  connect(control, &AudioControl::PosChanged, this, &CvGraphicsWidget::PlayPositionChanged);
  connect(control, &AudioControl::StateChanged, this, &CvGraphicsWidget::TryResize);
  view_scroll_timer_->setSingleShot(true);
  connect(view_scroll_timer_, &UiTimer::timeout, this, [this] {
    // Playback may have stopped while the timer ran, so the state is asked again; in that case the
    // next start of playback turns the follow back on.
    if (AudioControl::instance()->is_playing()) view_scroll_ = true;
  });
  connect(control, &AudioControl::PlayStateChanged, this, [this](bool playing) {
    if (playing) view_scroll_ = true;
  });
}

void CvGraphicsWidget::SyncScroll() { time_line_->update(); }

void CvGraphicsWidget::PlayPositionChanged() {
  time_line_->update();
  CheckViewScroll();
}

void CvGraphicsWidget::RepaintGrid() {
  resetCachedContent();
  viewport()->update();
}

bool CvGraphicsWidget::ScaleXHandler(double delta, const QPointF& view_point) {
  const double factor = scale_x_->scale_factor();
  // Has to be read before the factor changes, since afterwards the same viewport x lies over
  // another tick.
  const double anchor_tick = scale_x_->SceneXToTick(mapToSceneForX(qRound(view_point.x())));
  // One notch up from factor 2 gives (120 / 120 * 0.2 + 1) * 2 = 2.4, one notch down 0.8 * 2 =
  // 1.6.
  scale_x_->set_scale_factor((delta / canvas::kWheelNotch * canvas::kZoomPerNotch + 1) * factor);
  Reanchor(static_cast<int>(anchor_tick), static_cast<int>(view_point.x()));
  SyncScroll();
  return true;
}

bool CvGraphicsWidget::NativeGestureEvent(QNativeGestureEvent* event) {
  if (event->gestureType() != Qt::ZoomNativeGesture) return false;
  const int centre_x = (viewport()->width() - 1) / 2;
  const double factor = scale_x_->scale_factor();
  const double anchor_tick = scale_x_->SceneXToTick(mapToSceneForX(centre_x));
  // The gesture value is a relative change: 0.1 multiplies the factor by 1.1.
  scale_x_->set_scale_factor((event->value() + 1) * factor);
  Reanchor(static_cast<int>(anchor_tick), centre_x);
  event->accept();
  return true;
}

void CvGraphicsWidget::AlignTickToX(int tick, int x) { Reanchor(tick, x); }

void CvGraphicsWidget::Reanchor(double tick, int view_x) {
  QScrollBar* own = horizontalScrollBar();
  // Scrolls by the distance between the scene x now at view_x and that of the tick. With 500 under
  // view_x and the tick at 620, the bar moves on by 120. The bar clamps to its range, so near the
  // ends of the song the tick may miss view_x.
  own->setValue(own->value() -
                static_cast<int>(mapToSceneForX(view_x) - scale_x_->TickToSceneX(tick)));
}

double CvGraphicsWidget::mapFromSceneForX(double scene_x) const {
  // Passing 0 for the other coordinate works as long as the view is neither rotated nor sheared;
  // the four mapping helpers all rely on this.
  return viewportTransform().map(QPointF(scene_x, 0)).x();
}

double CvGraphicsWidget::mapFromSceneForY(double scene_y) const {
  return viewportTransform().map(QPointF(0, scene_y)).y();
}

double CvGraphicsWidget::mapToSceneForX(double view_x) const {
  // Inverts the transform directly because the view's own mapToScene takes whole pixels only.
  return viewportTransform().inverted().map(QPointF(view_x, 0)).x();
}

double CvGraphicsWidget::mapToSceneForY(double view_y) const {
  return viewportTransform().inverted().map(QPointF(0, view_y)).y();
}

void CvGraphicsWidget::PauseViewScroll() {
  view_scroll_ = false;
  if (AudioControl::instance()->is_playing()) view_scroll_timer_->start(kFollowPauseMs);
}

void CvGraphicsWidget::CheckViewScroll() {
  AudioControl* control = AudioControl::instance();
  if (!view_scroll_ || !control->is_playing()) return;
  const double x = mapFromSceneForX(SecondsToSceneX(scale_x_, control->cur_play_time()));
  if (x >= 0 && x <= viewport()->width() - 1) return;
  // Viewport x 0 puts the playhead at the left edge, so the view turns like a page instead of
  // scrolling on each position change.
  Reanchor(control->cur_play_tick(), 0);
}

bool CvGraphicsWidget::event(QEvent* event) {
  bool handled = BaseGraphicsWidget::event(event);
  if (event->type() == QEvent::NativeGesture) {
    handled = NativeGestureEvent(static_cast<QNativeGestureEvent*>(event)) || handled;
  }
  return handled;
}

void CvGraphicsWidget::mousePressEvent(QMouseEvent* event) {
  BaseGraphicsWidget::mousePressEvent(event);
}

void CvGraphicsWidget::mouseMoveEvent(QMouseEvent* event) {
  BaseGraphicsWidget::mouseMoveEvent(event);
}

void CvGraphicsWidget::mouseReleaseEvent(QMouseEvent* event) {
  // Must come before the base handler, which ends the rubber band and so clears the rectangle that
  // ClickSeeks reads.
  if (ClickSeeks(*event)) {
    AudioControl::instance()->Seek(ViewXToSnappedTick(scale_x_, event->position().x()));
  }
  BaseGraphicsWidget::mouseReleaseEvent(event);
}

bool CvGraphicsWidget::ClickSeeks(const QMouseEvent& event) const {
  if (!need_seek_) return false;
  if (event.button() != Qt::LeftButton && event.button() != Qt::RightButton) return false;
  const QRect band = rubberBandRect();
  // A band of at most one pixel each way still counts as a click, so a slight tremor of the hand
  // does not block seeking.
  if (band.width() > 1 || band.height() > 1) return false;
  // Without a scene there is no item to hit, so the click counts as one on empty canvas.
  if (scene() == nullptr) return true;
  const QPointF point = mapToScene(event.position().toPoint());
  return scene()
      ->items(point, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform())
      .isEmpty();
}

void CvGraphicsWidget::wheelEvent(QWheelEvent* event) {
  const QPointF point = event->position();
  const double delta = event->angleDelta().y();
  if (event->modifiers().testFlag(Qt::ControlModifier)) {
    ScaleXHandler(delta, point);
    return;
  }
  // When the derived view declines the vertical zoom, the event falls through and scrolls like a
  // plain wheel.
  if (event->modifiers().testFlag(Qt::AltModifier) && ScaleYHandler(delta, point)) return;
  // Without the pause, the next position change could pull the view straight back to the playhead.
  PauseViewScroll();
  BaseGraphicsWidget::wheelEvent(event);
}

void CvGraphicsWidget::resizeEvent(QResizeEvent* event) {
  BaseGraphicsWidget::resizeEvent(event);
  SyncScroll();
  scale_x_->set_scale_factor(scale_x_->scale_factor());
  const QMargins margins = viewportMargins();
  time_scale_->resize(viewport()->width(), time_scale_->height());
  time_scale_->move(margins.left(), 0);
  // The overlay starts at the top of the ruler, not of the viewport, so it needs both heights: a
  // 30 px ruler over a 600 px viewport makes it 630 px high.
  time_line_->resize(viewport()->width(), viewport()->height() + time_scale_->height());
  time_line_->move(margins.left(), 0);
}

}  // namespace cantiva
