/*
 * Shows the piano roll's scene and turns view input into scrolling, zooming, tool menus and
 * cursors. Its constructor binds the view and axes to the controller before making the scene,
 * which depends on both. Every scroll then moves the on-screen keyboard along and has the
 * controller remember the visible range. Mouse input is ignored while the audio control does not
 * allow operation, and otherwise goes to an open tool menu before the scene.
 */
#include "view/piano/roll/piano_widget.h"

#include <QCursor>
#include <QIcon>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

#include "view/canvas/canvas_time.h"
#include "view/canvas/canvas_units.h"
#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/canvas/time_scale_widget.h"
#include "view/common/theme/theme.h"
#include "view/common/tool_strip/menu_edit_obj.h"
#include "view/edit/audio/audio_control.h"
#include "view/piano/roll/piano_roll_widget.h"
#include "view/piano/roll/piano_scene.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/roll_units.h"
#include "view/piano/roll/scale_scrollbar.h"
#include "view/undo/clipboard/cv_clip_board.h"

namespace cantiva {

namespace {

// Tool cursors: the icon at 24 x 24 with its tip at (6, 20).
constexpr int kCursorSide = 24;
const QPoint kCursorHotSpot(6, 20);

// Asking for the screen's pixel ratio keeps the icon sharp: at ratio 2, 24 x 24 logical pixels
// take a pixmap of up to 48 x 48.
QCursor IconCursor(const QString& path, qreal device_pixel_ratio) {
  QPixmap pixmap = QIcon(path).pixmap(QSize(kCursorSide, kCursorSide), device_pixel_ratio);
  return QCursor(pixmap, kCursorHotSpot.x(), kCursorHotSpot.y());
}

}  // namespace

PianoWidget::PianoWidget(PianoState* state, QWidget* parent)
    : CvGraphicsWidget(parent), state_(state) {
  setObjectName(QStringLiteral("piano_widget"));
  setStyleSheet(theme::StyleSheet(QStringLiteral("piano_widget")));
  // The controller must know the view before the scrollbars and the scene are made, as they are
  // given the controller and may ask it for the view.
  state_->BindWidget(this);
  setFocusPolicy(Qt::StrongFocus);
  set_hor_bar(new ScaleScrollbar(state_, this, Qt::Horizontal));
  set_ver_bar(new ScaleScrollbar(state_, this, Qt::Vertical));
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &PianoWidget::SyncScroll);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PianoWidget::SyncScroll);
  setMouseTracking(true);
  scale_y_ = new PianoScaleYAxis(this, 1);
  connect(scale_y_, &BaseScale::OtherWidgetScrollChanged, this,
          [this](QWheelEvent* event) { wheelEvent(event); });
  connect(scale_y_, &BaseScale::OtherWidgetScaleYChanged, this, &PianoWidget::ScaleYHandler);
  // Has to come before the scene is made: BindScene connects to both axes.
  state_->BindScale(scale_x(), scale_y_);
  setScene(new PianoScene(state_, this));
  piano_roll_ = new PianoRollWidget(state_, this);
  QMargins margins = viewportMargins();
  // Keeps a strip on the left free for the keyboard, which is a child of this widget and not part
  // of the scene.
  margins.setLeft(piano_roll_->sizeHint().width());
  setViewportMargins(margins);
  connect(state_, &PianoState::SnPianoToolChanged, this, &PianoWidget::PianoToolChanged);
  TryResize();
}

double PianoWidget::RowHeight() const { return roll::RowHeight(*scale_y_); }

int PianoWidget::MenuType() const {
  return state_->is_draw_pitch() ? MenuEditObj::TYPE_PITCH : MenuEditObj::TYPE_NOTES;
}

void PianoWidget::SetScrollBarBottomMargin(int margin) {
  scroll_bar_bottom_margin_ = margin;
  ResizeScrollBars();
}

// Scrolls so that the upper edge of |pitch| + 0 rows lies at |view_y|, working from what is shown
// there now, so the scrollbar's own offset cancels out. With 128 rows of 20 pixels, pitch 72 lies
// at 1120; if 1000 is shown, the bar moves by 120. The bar limits the value to its range.
void PianoWidget::AlignPitchToY(double pitch, double view_y) {
  QScrollBar* bar = verticalScrollBar();
  const double shown = mapToScene(QPoint(0, static_cast<int>(view_y))).y();
  bar->setValue(static_cast<int>((roll::kPitchCount - pitch) * RowHeight() - shown + bar->value()));
}

bool PianoWidget::ScaleYHandler(double delta, const QPointF& view_point) {
  // The change is relative to the current factor, so each notch zooms by the same proportion and a
  // delta of 0 changes nothing.
  const double factor =
      (delta / canvas::kWheelNotch * canvas::kZoomPerNotch + 1) * scale_y_->scale_factor();
  const QPoint point = view_point.toPoint();
  // The row under the pointer is taken before the zoom and brought back under it afterwards. Scene
  // y 600 in rows of 20 is row 30; at a row height of 24 that row lies at 720, and the bar makes
  // up the difference.
  const double rows = mapToScene(point).y() / RowHeight();
  scale_y_->set_scale_factor(factor);
  QScrollBar* bar = verticalScrollBar();
  const double shown = mapToScene(QPoint(0, point.y())).y();
  bar->setValue(static_cast<int>(rows * RowHeight() - shown + bar->value()));
  return true;
}

void PianoWidget::RefreshPianoRollHover() {
  // The scrollbars are connected in the constructor before the keyboard exists, so a scroll can
  // get here early.
  if (piano_roll_ == nullptr) return;
  // Uses the last pointer height, so the highlighted key also follows when the roll scrolls under
  // a still pointer.
  const double scene_y = mapToSceneForY(state_->move_y());
  piano_roll_->set_hover_pitch(roll::PitchAtSceneY(scene_y, RowHeight()));
}

void PianoWidget::ReSetPianoRollGem() {
  if (piano_roll_ == nullptr) return;
  piano_roll_->resize(piano_roll_->sizeHint());
  // The keyboard does not scroll with the scene, so it is moved by hand: below the time scale, and
  // up by the scrolled distance.
  piano_roll_->move(0, time_scale()->height() - verticalScrollBar()->value());
  RefreshPianoRollHover();
}

void PianoWidget::SyncScroll() {
  CvGraphicsWidget::SyncScroll();
  ReSetPianoRollGem();
  // Saved after the base class has handled the scroll. LoadViewport scrolls too and so ends up
  // here, which is why it works from its own copy of the range.
  state_->SaveViewport();
}

void PianoWidget::PianoToolChanged() {
  state_->ClearEditState(true);
  set_need_seek(true);
  MenuEditObj* tools = MenuEditObj::instance();
  const bool pen = tools->GetControlType(MenuEditObj::TYPE_NOTES) == MenuEditObj::CONTROL_PEN;
  // In pitch drawing and with the note pen a drag draws, so the rubber band must be off and a
  // press must not seek.
  if (state_->is_draw_pitch() || pen) {
    set_need_seek(false);
    setDragMode(QGraphicsView::NoDrag);
  } else {
    setDragMode(QGraphicsView::RubberBandDrag);
  }
  ApplyCursor();
}

// The cursor goes on the viewport, which is what the pointer is over. A tool that does not fit the
// current mode, such as the cut tool while drawing pitch, leaves the previous cursor in place.
void PianoWidget::ApplyCursor() {
  const MenuEditObj::Control_Type tool =
      MenuEditObj::instance()->GetControlType(static_cast<MenuEditObj::Type>(MenuType()));
  const qreal ratio = devicePixelRatioF();
  switch (tool) {
    case MenuEditObj::CONTROL_PEN:
      viewport()->setCursor(IconCursor(QStringLiteral(":/img/cursor/cursor_pen"), ratio));
      break;
    case MenuEditObj::CONTROL_ERASER:
      viewport()->setCursor(IconCursor(QStringLiteral(":/img/cursor/cursor_eraser"), ratio));
      break;
    case MenuEditObj::CONTROL_CUT:
      if (!state_->is_draw_pitch()) {
        viewport()->setCursor(IconCursor(QStringLiteral(":/img/cursor/cursor_cut"), ratio));
      }
      break;
    case MenuEditObj::CONTROL_ANCHOR_POINT:
      if (state_->is_draw_pitch()) viewport()->setCursor(Qt::CrossCursor);
      break;
    case MenuEditObj::CONTROL_VIBRATO:
    case MenuEditObj::CONTROL_FIXED_BRUSH:
      if (state_->is_draw_pitch()) viewport()->setCursor(Qt::ArrowCursor);
      break;
    case MenuEditObj::CONTROL_SELECT:
      if (!state_->is_draw_pitch()) viewport()->setCursor(Qt::ArrowCursor);
      break;
    default:
      break;
  }
}

void PianoWidget::mousePressEvent(QMouseEvent* event) {
  if (!AudioControl::instance()->can_operate()) return;
  // Kept for mouseReleaseEvent, which pastes at the place of the press and not of the release.
  press_point_ = event->position();
  // Only a right press on empty space opens the tool menu, and the scene does not see it. On an
  // item the press goes on to the scene.
  if (itemAt(event->position().toPoint()) == nullptr && event->button() == Qt::RightButton) {
    MenuEditObj::instance()->ShowMenu(static_cast<MenuEditObj::Type>(MenuType()),
                                      event->globalPosition());
    return;
  }
  CvGraphicsWidget::mousePressEvent(event);
}

void PianoWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!AudioControl::instance()->can_operate()) return;
  // Stored before the refresh, which reads it back from the controller.
  state_->set_move_y(event->position().y());
  RefreshPianoRollHover();
  if (MenuEditObj::instance()->MoveEvent(event->globalPosition())) return;
  CvGraphicsWidget::mouseMoveEvent(event);
}

void PianoWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!AudioControl::instance()->can_operate()) return;
  MenuEditObj* tools = MenuEditObj::instance();
  // Read before HideMenu closes the menu. If no menu was open, HideMenu returns false and this is
  // an ordinary release for the scene.
  const MenuEditObj::Control_Type result = tools->GetResult();
  if (!tools->HideMenu(nullptr)) {
    CvGraphicsWidget::mouseReleaseEvent(event);
    return;
  }
  // This choice pastes: the play position first moves to the time under the original press. Any
  // other result is announced as a tool change, which brings PianoToolChanged to set the drag mode
  // and cursor.
  if (result == MenuEditObj::CONTROL_COPY) {
    const double scene_x = mapToScene(press_point_.toPoint()).x();
    AudioControl::instance()->Seek(SceneXToSeconds(scale_x(), scene_x), false);
    CvClipBoard::instance()->Paste();
  } else {
    emit state_->SnPianoToolChanged();
  }
}

void PianoWidget::focusInEvent(QFocusEvent* event) {
  CvGraphicsWidget::focusInEvent(event);
  CvClipBoard::instance()->set_focus_type(CvClipBoard::kFocusPiano);
}

void PianoWidget::focusOutEvent(QFocusEvent* event) {
  CvGraphicsWidget::focusOutEvent(event);
  // The controller closes its editors on a focus other than the piano's but keeps the notes
  // selected.
  CvClipBoard::instance()->set_focus_type(CvClipBoard::kFocusNone);
}

void PianoWidget::leaveEvent(QEvent* event) {
  CvGraphicsWidget::leaveEvent(event);
  // No more moves arrive once the pointer has left, so the highlight would otherwise stay on the
  // last key.
  piano_roll_->set_hover_pitch(PianoRollWidget::kNoHover);
}

void PianoWidget::resizeEvent(QResizeEvent* event) {
  CvGraphicsWidget::resizeEvent(event);
  ReSetPianoRollGem();
}

}  // namespace cantiva
