/*
 * Sets up the track view and routes its input. The constructor joins the scroll bars, row axis,
 * track scene and shared TrackState, and after that the work is event driven. Mouse input reaches
 * the base canvas only while AudioControl permits it, focus changes are written to the state's
 * clipboard, and scroll changes end in the base class's SyncScroll. A zoom from the horizontal bar
 * runs in two stages: BeginBarZoom saves a factor and an anchor, and the BarZoom calls that follow
 * work from them.
 */
#include "view/track/scene/track_widget.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

#include "view/canvas/cv_track_hor_scroll_bar.h"
#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/common/theme/canvas_theme.h"
#include "view/common/theme/theme.h"
#include "view/common/theme/track_theme.h"
#include "view/edit/audio/audio_control.h"
#include "view/track/scene/track_scene.h"
#include "view/track/scene/track_state.h"

namespace cantiva {

TrackWidget::TrackWidget(TrackState* state, QWidget* parent)
    : CvGraphicsWidget(parent), state_(state) {
  setObjectName("track_widget");
  setStyleSheet(theme::StyleSheet(
      "track_widget", {{"track_view_background", QColor(theme::track::kViewBackground).name()}}));

  auto* hor_bar = new CvTrackHorScrollBar(this, Qt::Horizontal);
  hor_bar->setUserCanChangeScale(true);
  set_hor_bar(hor_bar);
  // The overview strip lies in a band below the rows, outside the scrolled area: no row hides
  // under it.
  QMargins margins = viewportMargins();
  // Only the bottom margin changes; the other three stay as they were. ScrollbarBottomMargin reads
  // this value back and returns its negative, so the bar's placement follows it.
  margins.setBottom(theme::canvas::kOverviewBand);
  setViewportMargins(margins);
  connect(hor_bar, &BaseScrollbar::userAskChangeScaleBegin, this, &TrackWidget::BeginBarZoom);
  connect(hor_bar, &BaseScrollbar::userAskChangeScale, this, &TrackWidget::BarZoom);
  connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, this, &TrackWidget::SyncScroll);
  connect(verticalScrollBar(), &QAbstractSlider::valueChanged, this, &TrackWidget::SyncScroll);
  set_ver_bar(new BaseScrollbar(this, Qt::Vertical));

  // The order matters: the state learns of the widget, then of both axes, and only then is the
  // scene built from that state. InitSn also connects to scale_y_, so it has to come after the
  // axis exists.
  state_->BindWidget(this);
  setFocusPolicy(Qt::StrongFocus);
  scale_y_ = new TrackScaleYAxis(this, 1.0);
  state_->BindScale(scale_x(), scale_y_);
  scene_ = new TrackScene(state_, this);
  setScene(scene_);
  setAcceptDrops(true);
  InitSn();
  TryResize();
}

TrackWidget::~TrackWidget() {
  // The scene goes first, while the controller's bound view is still whole.
  setScene(nullptr);
  delete scene_;
}

void TrackWidget::InitSn() {
  connect(state_, &TrackState::SnSyncTracksToSingerList, this, &TrackWidget::TryResize);
  connect(state_, &TrackStateInterface::SnChangeTrackSingerIndex, this,
          [this] { state_->SyncAllTrackToScene(false); });
  // Wheel events that the row axis passes on enter this view's own wheel handler, so they scroll
  // or zoom just as those made over the view do.
  connect(scale_y_, &BaseScale::OtherWidgetScrollChanged, this,
          [this](QWheelEvent* event) { wheelEvent(event); });
}

bool TrackWidget::ScaleYHandler(double, const QPointF&) { return false; }

void TrackWidget::SyncScroll() { CvGraphicsWidget::SyncScroll(); }

bool TrackWidget::CanOperate() { return AudioControl::instance()->can_operate(); }

void TrackWidget::mousePressEvent(QMouseEvent* event) {
  if (!CanOperate()) return;
  const double scene_y = mapToSceneForY(event->position().y());
  // The mode is chosen anew on each press and must be set before the base handler, which reads it
  // to decide whether a rubber band starts. Presses above LaneAreaHeight, in scene coordinates,
  // never start one.
  setDragMode(scene_y < scene_->LaneAreaHeight() ? QGraphicsView::NoDrag
                                                 : QGraphicsView::RubberBandDrag);
  CvGraphicsWidget::mousePressEvent(event);
}

void TrackWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!CanOperate()) return;
  CvGraphicsWidget::mouseMoveEvent(event);
}

void TrackWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!CanOperate()) return;
  CvGraphicsWidget::mouseReleaseEvent(event);
}

void TrackWidget::focusInEvent(QFocusEvent* event) {
  CvGraphicsWidget::focusInEvent(event);
  state_->clipboard()->SetFocus(TrackClipboard::kFocusTrackView);
}

void TrackWidget::focusOutEvent(QFocusEvent* event) {
  CvGraphicsWidget::focusOutEvent(event);
  // Qt sends the old widget its focus-out before the new one gets its focus-in, so this reset
  // cannot wipe a focus that the next widget sets.
  state_->clipboard()->SetFocus(TrackClipboard::kFocusNone);
}

// Freezes what the whole drag is measured against. In a viewport 800 pixels wide the fixed point
// is x = 799, or x = 0 for kFarEnd; the tick under it is cut to a whole number, so 1920.7 becomes
// 1920.
void TrackWidget::BeginBarZoom(BaseScrollbar::UserScaleChangeAnchor anchor) {
  zoom_start_factor_ = scale_x()->scale_factor();
  zoom_anchor_x_ = anchor != BaseScrollbar::kFarEnd ? viewport()->width() - 1 : 0;
  zoom_anchor_tick_ =
      static_cast<int>(std::trunc(scale_x()->SceneXToTick(mapToSceneForX(zoom_anchor_x_))));
}

void TrackWidget::BarZoom(double ratio) {
  // The ratio applies to the factor saved at the start, not to the current one, so repeated calls
  // do not compound: from 2.0, a ratio of 0.5 gives 4.0 and a following ratio of 2 gives 1.0. The
  // anchor tick is realigned afterwards because the new factor moves it.
  scale_x()->set_scale_factor(zoom_start_factor_ / ratio);
  AlignTickToX(zoom_anchor_tick_, zoom_anchor_x_);
}

}  // namespace cantiva
