/*
 * Draws the ruler and turns mouse and wheel input on it into seeks, loop edits and scroll or zoom
 * signals. Painting stores the areas of the loop and its handles, which press and hover then test,
 * so these match what was last drawn. A press records the kind of drag, its tick and the loop's
 * ends; moves beyond the drag distance preview the change; the release commits a loop drag and
 * returns to idle. Positions pass through the axis and its view, which hold zoom and scroll.
 */
#include "view/canvas/time_scale_widget.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>

#include "view/canvas/bar_label_step.h"
#include "view/canvas/canvas_snapping.h"
#include "view/canvas/canvas_time.h"
#include "view/canvas/current_work.h"
#include "view/canvas/cv_graphics_widget.h"
#include "view/canvas/grid_lines.h"
#include "view/canvas/grid_pens.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/common/theme/canvas_theme.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"

namespace cantiva {

namespace tc = theme::canvas;

TimeScaleWidget::TimeScaleWidget(ScaledXAxis* axis, QWidget* parent)
    : QWidget(parent), axis_(axis) {
  setFixedHeight(tc::kRulerHeight);
  // Without tracking, moves arrive only while a button is down, and the cursor and hover colours
  // would not follow the pointer.
  setMouseTracking(true);
}

int TimeScaleWidget::CheckDragState(const QPointF& point) const {
  // The handles come before the region because their areas reach into it. Where both handles
  // overlap, the start handle wins.
  if (start_handle_.contains(point)) return kStartHandle;
  if (end_handle_.contains(point)) return kEndHandle;
  if (loop_region_.contains(point)) return kLoopRegion;
  return kSeek;
}

void TimeScaleWidget::UpdateCursor(const QPointF& point) {
  if (start_handle_.contains(point) || end_handle_.contains(point)) {
    setCursor(Qt::SizeHorCursor);
    hover_ = true;
  } else if (loop_region_.contains(point)) {
    setCursor(Qt::OpenHandCursor);
    hover_ = true;
  } else {
    unsetCursor();
    hover_ = false;
  }
}

double TimeScaleWidget::SecondsAt(double x) const {
  return SceneXToSeconds(axis_, axis_->view()->mapToSceneForX(qRound(x)));
}

double TimeScaleWidget::XOfTick(int tick) const {
  return axis_->view()->mapFromSceneForX(axis_->TickToSceneX(tick));
}

void TimeScaleWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  // Leaves the state idle, so the following moves and release neither drag nor seek.
  if (!work) return;
  const QPointF point = event->position();
  drag_state_ = CheckDragState(point);
  press_point_ = point;
  // A region drag is computed from these ends, not from the current loop, which each preview has
  // already moved.
  loop_start_at_press_ = work->loop_start();
  loop_end_at_press_ = work->loop_end();
  press_tick_ = ViewXToSnappedTick(axis_, point.x());
  AudioControl* control = AudioControl::instance();
  // While playing, a click waits for the drag or the release so that a click does not jump
  // twice.
  if (drag_state_ == kSeek && !control->is_playing()) control->Seek(SecondsAt(point.x()), false);
}

void TimeScaleWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPointF point = event->position();
  if (drag_state_ != kIdle &&
      (point - press_point_).manhattanLength() >= QApplication::startDragDistance()) {
    // Stays set until the release, so a drag goes on when the pointer returns close to the press
    // point.
    dragging_ = true;
  }
  if (!dragging_) {
    UpdateCursor(point);
    update();
    return;
  }
  if (Drag(point)) {
    AudioControl* control = AudioControl::instance();
    control->RefreshLoopState();
    control->UpdateLoopArea();
    update();
  }
}

bool TimeScaleWidget::Drag(const QPointF& point) {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work) return false;
  const int tick = ViewXToSnappedTick(axis_, point.x());
  // The loop follows the pointer as a preview; the release commits it once.
  SongEdits& edits = SongSession::instance()->edits();
  const SongEdits::Preview preview(edits);
  switch (drag_state_) {
    case kStartHandle:
      // A tick too close to the other end is refused, not clamped: with the end at 3840, a start
      // beyond 2880 leaves the last accepted loop in place.
      if (tick > work->loop_end() - kMinLoopTicks) return false;
      edits.SetLoopRegion(tick, work->loop_end());
      return true;
    case kEndHandle:
      if (tick < work->loop_start() + kMinLoopTicks) return false;
      edits.SetLoopRegion(work->loop_start(), tick);
      return true;
    case kLoopRegion: {
      // Pressed at tick 1920 and now at 2400, the shift is -480 and a loop of 0 to 3840 becomes
      // 480 to 4320. Both ends take the same shift, so the length stays.
      const int shift = press_tick_ - tick;
      const int start = loop_start_at_press_ - shift;
      const int end = loop_end_at_press_ - shift;
      // A position that would reach outside the song is skipped, and the loop stays where the last
      // accepted move put it.
      if (start >= 0 && end <= work->duration()) edits.SetLoopRegion(start, end);
      return true;
    }
    case kSeek:
      setCursor(Qt::SizeHorCursor);
      AudioControl::instance()->Seek(SecondsAt(point.x()), false);
      return true;
    default:
      return false;
  }
}

void TimeScaleWidget::CommitLoopDrag() const {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work) return;
  // Both ends must be read before the step back below overwrites them.
  const int start = work->loop_start();
  const int end = work->loop_end();
  SongEdits& edits = SongSession::instance()->edits();
  {
    // Puts the loop back to its ends at the press, so the write after this block leads from the
    // state before the drag to its result. The block ends the preview first; otherwise that write
    // would be a preview too.
    const SongEdits::Preview back_to_press(edits);
    edits.SetLoopRegion(loop_start_at_press_, loop_end_at_press_);
  }
  edits.SetLoopRegion(start, end);
}

void TimeScaleWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF point = event->position();
  AudioControl* control = AudioControl::instance();
  // A click on the region without a drag switches the loop on or off.
  if (drag_state_ == kLoopRegion && !dragging_) {
    const std::shared_ptr<const Work> work = canvas::CurrentWork();
    if (work) control->SetLoopOpen(!work->is_loop_open());
  }
  if (dragging_ &&
      (drag_state_ == kStartHandle || drag_state_ == kEndHandle || drag_state_ == kLoopRegion)) {
    CommitLoopDrag();
  }
  // Carries out the click that the press held back during playback, and ends a seek drag at the
  // exact release point.
  if (drag_state_ == kSeek) control->Seek(SecondsAt(point.x()), false);
  drag_state_ = kIdle;
  dragging_ = false;
  UpdateCursor(point);
  update();
}

void TimeScaleWidget::wheelEvent(QWheelEvent* event) {
  const QPoint angle = event->angleDelta();
  // A purely horizontal turn is also reported as scrolling; the zoom signal still follows, with a
  // delta of 0.
  if (angle.y() == 0 && angle.x() != 0) emit axis_->OtherWidgetScrollChanged(event);
  emit axis_->OtherWidgetScaleXChanged(angle.y(), event->position());
}

void TimeScaleWidget::leaveEvent(QEvent* event) {
  hover_ = false;
  update();
  QWidget::leaveEvent(event);
}

void TimeScaleWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(tc::kRulerLoopLane));
  painter.fillRect(QRect(0, tc::kLoopLaneHeight, width(), height() - tc::kLoopLaneHeight),
                   QColor(tc::kRulerBody));
  // PaintTicks and PaintLoop use the current song without a check of their own, so they depend on
  // this return.
  if (!canvas::CurrentWork()) return;
  PaintTicks(painter);
  PaintLoop(painter);
}

QFont TimeScaleWidget::LabelFont() const {
  QFont label = font();
  label.setPointSize(tc::kRulerFontPointSize);
  return label;
}

int TimeScaleWidget::BarLabelStep(const Work& work, const QFontMetricsF& metrics) const {
  // The shortest bar among the song's time signatures decides, so one step suits every part of the
  // song. Bars of 1920 and 1440 ticks give 1440, which is 144 px at 0.1 px per tick.
  int narrowest_bar = work.BeatSize() > 0 ? work.GetPerBarTicks(work.GetBeatByIndex(0)) : 0;
  for (int index = 1; index < work.BeatSize(); ++index) {
    narrowest_bar = std::min(narrowest_bar, work.GetPerBarTicks(work.GetBeatByIndex(index)));
  }
  // The last bar's number is the longest; as many eights stand in for it in a font whose
  // digits differ in width.
  const QString last = QString::number(work.GetBarIndexByTick(work.duration()) + 1);
  const double widest = std::max(metrics.horizontalAdvance(last),
                                 metrics.horizontalAdvance(QString(last.size(), QLatin1Char('8'))));
  return canvas::BarLabelStep(narrowest_bar * axis_->PixelsPerTick(), widest);
}

void TimeScaleWidget::PaintTicks(QPainter& painter) {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  const int h = height();
  CvGraphicsWidget* view = axis_->view();
  const int left = static_cast<int>(axis_->SceneXToTick(view->mapToSceneForX(0)));
  const int right = static_cast<int>(axis_->SceneXToTick(view->mapToSceneForX(width() - 1)));
  PaintBarNumbers(painter, *work, left, right);
  // Collected by pen, so that each pen is set once and its lines are drawn in one call.
  QList<QLineF> solid;
  QList<QLineF> cells;
  for (const canvas::GridLine& line :
       canvas::GridLines(*work, view->UseBeatGrid(), axis_->PixelsPerTick(), left, right)) {
    const double x = XOfTick(line.tick);
    switch (line.kind) {
      case canvas::GridLineKind::kBar:
        solid.append(QLineF(x, 0, x, h));
        break;
      case canvas::GridLineKind::kBeat:
        solid.append(QLineF(x, h, x, h - tc::kRulerMinorTickHeight));
        break;
      case canvas::GridLineKind::kCell:
        cells.append(QLineF(x, h, x, h - tc::kRulerMinorTickHeight));
        break;
    }
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(canvas::SolidGridPen());
  painter.drawLines(solid);
  painter.setPen(canvas::CellGridPen());
  painter.drawLines(cells);
}

void TimeScaleWidget::PaintBarNumbers(QPainter& painter, const Work& work, int left_tick,
                                      int right_tick) {
  painter.setFont(LabelFont());
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setPen(QColor(tc::kRulerText));
  const int step = BarLabelStep(work, QFontMetricsF(painter.font(), painter.device()));
  // From the numbered bar at or before the left edge, whose number may reach into the view.
  const int first_bar = work.GetBarIndexByTick(std::max(0, left_tick));
  // Starts at a multiple of the step so that the same bars keep their numbers while scrolling:
  // with step 4 and first bar 10 it begins at bar index 8, labelled 9. The step must be at least 1
  // for the remainder and for the loop to advance.
  for (int bar = first_bar - first_bar % step;; bar += step) {
    const int tick = work.GetTickByBarIndex(bar);
    // A bar that would begin at the song's end gets no number.
    if (tick > right_tick || tick >= work.duration()) break;
    painter.drawText(
        QPointF(static_cast<int>(XOfTick(tick) + tc::kBarNumberOffsetX), tc::kBarNumberBaseline),
        QString::number(bar + 1));
  }
}

void TimeScaleWidget::PaintLoop(QPainter& painter) {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  const bool on = work->is_loop_open();
  const double sx = XOfTick(work->loop_start());
  const double ex = XOfTick(work->loop_end());
  const double lane = tc::kLoopLaneHeight;
  painter.setOpacity(1);
  painter.setPen(Qt::NoPen);
  painter.setBrush(
      QColor(on ? tc::kLoopRegionOn : (hover_ ? tc::kLoopRegionHover : tc::kLoopRegionOff)));
  loop_region_ = QRectF(sx, 0, ex - sx, lane);
  painter.drawRect(loop_region_);

  const QColor handle(on ? tc::kLoopHandleOn
                         : (hover_ ? tc::kLoopHandleHover : tc::kLoopHandleOff));
  painter.setBrush(handle);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const double tip = lane / 2;
  // The handles are triangles standing on the loop's ends with their tips pointing into the loop.
  painter.drawPolygon(
      QPolygonF({QPointF(sx, 0), QPointF(sx, lane), QPointF(sx + tc::kLoopHandleLength, tip)}));
  painter.drawPolygon(
      QPolygonF({QPointF(ex, 0), QPointF(ex, lane), QPointF(ex - tc::kLoopHandleLength, tip)}));
  painter.setRenderHint(QPainter::Antialiasing, false);
  const auto mark = [&](double x) {
    painter.fillRect(QRectF(x - 1, 0, tc::kLoopDragMarkWidth, height()), handle);
  };
  // Follows the pressed area, not dragging_, so a mark can appear before the drag distance is
  // reached. Moving the region marks both ends.
  if (drag_state_ == kStartHandle || drag_state_ == kLoopRegion) mark(sx);
  if (drag_state_ == kEndHandle || drag_state_ == kLoopRegion) mark(ex);

  // The grab areas are centred on the loop's ends, so half of each lies outside the loop.
  const double half = tc::kLoopHandleHitWidth / 2;
  start_handle_ = QRectF(sx - half, 0, tc::kLoopHandleHitWidth, tc::kLoopHandleHitHeight);
  end_handle_ = QRectF(ex - half, 0, tc::kLoopHandleHitWidth, tc::kLoopHandleHitHeight);
}

}  // namespace cantiva
