/*
 * Draws the song's marks as flags and turns mouse gestures on them into undoable edits. Moving
 * without a pressed flag records what is hovered, a press arms a gesture on it, and the release
 * decides between a click, a right click and a finished drag. Edits go through pending_cmd_, which
 * hands a draft of the song's lists to a lambda; the lambda looks the mark up again by its tick
 * instead of relying on an index taken earlier. During a drag only move_target_ changes, and the
 * song is edited on release.
 */
#include "view/track/lanes/mark_area_op.h"

#include <QAction>
#include <QCursor>
#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "view/canvas/canvas_snapping.h"
#include "view/canvas/current_work.h"
#include "view/canvas/cv_graphics_widget.h"
#include "view/common/menu/cv_menu.h"
#include "view/common/theme/lane_theme.h"
#include "view/common/toast/cv_toast.h"
#include "view/edit/audio/audio_control.h"
#include "view/track/lanes/lane_host.h"
#include "view/track/lanes/mark_widget.h"
#include "view/undo/command/song_mark_edit_cmd.h"
#include "works/bean/work.h"

namespace cantiva {

namespace lanes = theme::lanes;

namespace {

// Ticks identify marks here, which works as long as no two marks share one; otherwise the first
// match wins.
int IndexOfMarkAt(const TempoMap& lists, int tick) {
  for (int index = 0; index < lists.MarkSize(); ++index) {
    if (lists.GetMarkByIndex(index)->pos() == tick) return index;
  }
  return -1;
}

QString PositionTaken() { return ControlOp::tr("相同位置已存在标记"); }

}  // namespace

// The popup reports only the typed text, so the mark it stands for is kept on this side, in
// popup_tick_ and popup_name_.
MarkAreaOp::MarkAreaOp(LaneHost* host, QObject* parent)
    : ControlOp(host, parent),
      mark_widget_(new MarkWidget(host->widget())),
      pending_cmd_(PendingSnapshot::Of<SongMarkEditCmd>()) {
  mark_widget_->hide();
  connect(mark_widget_, &MarkWidget::CancelMark, this, &MarkAreaOp::CancelMark);
  connect(mark_widget_, &MarkWidget::ConfirmMark, this, &MarkAreaOp::ConfirmMark);
}

void MarkAreaOp::Paint(QPainter* painter, const QRectF&) {
  // Cleared before the song is checked, so that with no song open there is nothing left to hit.
  item_rects_.clear();
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work) return;
  painter->save();
  painter->setBrush(QColor(lanes::kFlag));
  painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  QFont font = painter->font();
  font.setPixelSize(lanes::kFlagTextPixelSize);
  painter->setFont(font);
  const int count = work->MarkSize();
  for (int index = 0; index < count; ++index) {
    const SongMark& mark = *work->GetMarkByIndex(index);
    const double x0 = mark.pos() * PixelsPerTick();
    // A flag's room runs to the next mark, or to the song's end for the last one. With marks at
    // ticks 0 and 960 and 0.5 pixels per tick, the first has 480 pixels. This relies on the marks
    // being sorted by tick.
    const int end_tick =
        index + 1 < count ? work->GetMarkByIndex(index + 1)->pos() : work->duration();
    const double width = end_tick * PixelsPerTick() - x0;
    // The song still holds the old position during a drag, so the flag is drawn at move_target_
    // instead, with the room it had at its old place. Until the first move sets a target, it is
    // painted where it was.
    if (is_dragging_ && index == cur_index_ && cur_type_ == kEntry && move_target_ != -1) {
      const double xt = move_target_ * PixelsPerTick();
      PaintFlag(painter, mark, index, xt, width, /*preview=*/true);
      DrawMoveHint(painter, xt, move_target_);
    } else {
      PaintFlag(painter, mark, index, x0, width, /*preview=*/false);
    }
  }
  painter->restore();
}

void MarkAreaOp::PaintFlag(QPainter* painter, const SongMark& mark, int index, double x,
                           double width, bool preview) {
  // Measured with the font Paint has set on the painter, the same one that draws the name below.
  const int advance = QFontMetrics(painter->font()).horizontalAdvance(mark.mark());
  if (width <= advance + lanes::kFlagNameRoom) return;
  const int left = static_cast<int>(std::trunc(x));
  if (!preview) item_rects_.append(QRect(left, top_, lanes::kFlagWidth, height()));

  // The mark lane is the top one, so its flags sit at fixed scene rows.
  const double yt = height() / 2.0 - lanes::kFlagHalfHeight;
  const double yb = height() / 2.0 + lanes::kFlagHalfHeight;
  // Runs down the left side with both corners rounded, along the bottom to the full width, then up
  // a slanted right edge; closing the path adds the top edge.
  QPainterPath outline(QPointF(x + 2, yt));
  outline.quadTo(QPointF(x, yt + 1), QPointF(x, yt + 2));
  outline.lineTo(x, yb - 2);
  outline.quadTo(QPointF(x + 1, yb), QPointF(x + 2, yb));
  outline.lineTo(x + lanes::kFlagWidth, yb);
  outline.lineTo(x + lanes::kFlagSlantX, yt);
  outline.closeSubpath();

  painter->setOpacity(1);
  painter->setPen(QPen(QColor(lanes::kFlagOutline), 1));
  // Up sets kLabel when a click opens the popup, so in this lane that type marks the opened flag,
  // not a hovered label.
  const bool opened = cur_type_ == kLabel && index == cur_index_;
  painter->setBrush(QColor(opened ? lanes::kFlagOpened : lanes::kFlag));
  painter->drawPath(outline);
  const bool hovered = cur_type_ == kEntry && index == cur_index_;
  // A second, translucent pass shades flags at rest; the hovered flag and the drag preview go
  // without it. The opacity must be restored afterwards, or the name would be translucent too.
  if (!preview && !hovered) {
    painter->setOpacity(lanes::kFlagShadeOpacity);
    painter->setBrush(QColor(lanes::kFlagOutline));
    painter->drawPath(outline);
  }
  painter->setOpacity(1);
  painter->setPen(QColor(lanes::kFlagOutline));
  painter->drawText(QRect(left + lanes::kFlagTextInset, static_cast<int>(std::trunc(yt)),
                          advance + lanes::kFlagTextInset, static_cast<int>(std::trunc(yb - yt))),
                    Qt::AlignLeft | Qt::AlignVCenter, mark.mark());
}

void MarkAreaOp::CheckCurType(QGraphicsSceneMouseEvent* event) {
  cur_index_ = HitRect(event->scenePos());
  cur_type_ = cur_index_ >= 0 ? kEntry : kNothing;
}

// Does no hit test of its own: it acts on the type and index left by the last Move. A click and a
// drag both start here, and Up tells them apart by the distance travelled.
void MarkAreaOp::Down(QGraphicsSceneMouseEvent* event) {
  if (cur_type_ == kNothing || event->button() != Qt::LeftButton) return;
  press_x_ = event->scenePos().x();
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (cur_type_ != kEntry || !work || cur_index_ >= work->MarkSize()) return;
  press_pos_ = work->GetMarkByIndex(cur_index_)->pos();
  is_dragging_ = true;
}

void MarkAreaOp::Move(QGraphicsSceneMouseEvent* event) {
  if (!is_dragging_) {
    CheckCurType(event);
    return;
  }
  if (cur_type_ != kEntry) return;
  SetViewportCursor(Qt::SizeHorCursor);
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work || cur_index_ >= work->MarkSize()) return;
  // Adds the distance dragged to the mark's old tick, so the flag does not jump to the pointer
  // when grabbed off its edge. At 0.5 pixels per tick, a mark at 960 pressed at x 490 and dragged
  // to x 530 moves by 1060 - 980 = 80 ticks, to 1040. Dragging past the start stops at 0.
  move_target_ =
      std::max(0, press_pos_ + SceneXToTick(event->scenePos().x()) - SceneXToTick(press_x_));
}

void MarkAreaOp::Up(QGraphicsSceneMouseEvent* event) {
  const double dx = event->scenePos().x() - press_x_;
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  const bool mark_exists = work && cur_index_ >= 0 && cur_index_ < work->MarkSize();
  // Tested before the drag branch, so a press that wobbles by less than kClickSlop counts as a
  // click even though Move may have set a target. Requiring is_dragging_ rules out releases whose
  // press did not land on a flag.
  if (std::abs(dx) < lanes::kClickSlop && event->button() == Qt::LeftButton && is_dragging_) {
    cur_type_ = kLabel;
    RepaintViewport();
    event->accept();
    ShowMarkSetDialog();
  } else if (InLane(event->scenePos().y()) && event->button() == Qt::RightButton && mark_exists) {
    event->accept();
    // Keeps Move from running a new hit test, and so from changing cur_index_, while the menu is
    // open.
    is_dragging_ = true;
    RepaintViewport();
    ShowDeleteMenu();
  } else if (is_dragging_ && dx != 0 && cur_type_ == kEntry && mark_exists && move_target_ != -1 &&
             move_target_ != work->GetMarkByIndex(cur_index_)->pos()) {
    event->accept();
    CommitDrag(*work);
  }
  // Has to come after CommitDrag, which still reads move_target_.
  EndDrag();
}

void MarkAreaOp::CommitDrag(const Work& work) {
  // Two marks at one tick would leave only one of them once the list is applied again.
  if (IndexOfMarkAt(work.tempo_map(), move_target_) >= 0) {
    CvToast::instance()->showTips(ToastMsg::TOAST_INFO, PositionTaken());
    return;
  }
  const int from = work.GetMarkByIndex(cur_index_)->pos();
  const int target = move_target_;
  pending_cmd_.Apply([from, target](TempoMap& lists) {
    const int index = IndexOfMarkAt(lists, from);
    if (index < 0) return false;
    lists.GetMarkByIndex(index)->set_pos(target);
    // Moving a mark past another changes their order: with marks at 480 and 960, dragging the
    // first to 1200 makes it the second. Paint takes the following index as the next mark, so the
    // list is sorted again.
    lists.SortMarks();
    return true;
  });
}

// Only the row of the double click matters; the new mark goes to the play position, not under the
// mouse.
void MarkAreaOp::DoubleClick(QGraphicsSceneMouseEvent* event) {
  if (InLane(event->scenePos().y())) InsertNewMark(QString());
}

void MarkAreaOp::InsertNewMark(const QString& name) {
  const bool unnamed = name.isEmpty();
  const int tick =
      unnamed ? AdsorbTick(scale_x_, AudioControl::instance()->cur_play_tick(), false) : 0;
  const QString text = unnamed ? ControlOp::tr("未命名") : name;
  // Capturing text by reference is fine because Apply runs the lambda before it returns. A refusal
  // by AddMark comes back as false, which leaves the song alone and leads to the toast.
  if (!pending_cmd_.Apply([tick, &text](TempoMap& lists) { return lists.AddMark(tick, text); })) {
    CvToast::instance()->showTips(ToastMsg::TOAST_INFO, PositionTaken());
  }
}

void MarkAreaOp::ShowMarkSetDialog() {
  if (mark_widget_->isVisible()) {
    mark_widget_->hide();
    return;
  }
  // Puts the popup's bottom right corner at the cursor: it is 334 by 94, so a click at (800, 600)
  // places it at (466, 506).
  mark_widget_->move(QCursor::pos() - QPoint(mark_widget_->width(), mark_widget_->height()));
  mark_widget_->show();
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work || cur_index_ < 0 || cur_index_ >= work->MarkSize()) return;
  const std::shared_ptr<const SongMark> mark = work->GetMarkByIndex(cur_index_);
  // The popup does not block the editor, so the marks can change while it is open. Tick and name
  // are remembered instead of an index, which could by then point at another mark.
  popup_tick_ = mark->pos();
  popup_name_ = mark->mark();
  mark_widget_->SetText(popup_name_);
}

// Both must still match. If the mark at tick 960 was moved or renamed in the meantime, the result
// is -1 and the popup's buttons change nothing.
int MarkAreaOp::PopupMarkIndex(const TempoMap& lists) const {
  const int index = IndexOfMarkAt(lists, popup_tick_);
  return index >= 0 && lists.GetMarkByIndex(index)->mark() == popup_name_ ? index : -1;
}

void MarkAreaOp::ConfirmMark(const QString& text) {
  pending_cmd_.Apply([this, &text](TempoMap& lists) {
    const int index = PopupMarkIndex(lists);
    return index >= 0 && lists.ModifyMark(index, text);
  });
  mark_widget_->hide();
}

// Removes the mark rather than just dismissing the popup. Clearing cur_index_ keeps the flag that
// takes over the removed one's index from being painted as opened.
void MarkAreaOp::CancelMark() {
  pending_cmd_.Apply([this](TempoMap& lists) {
    const int index = PopupMarkIndex(lists);
    return index >= 0 && lists.RemoveMark(index);
  });
  mark_widget_->hide();
  cur_index_ = -1;
}

void MarkAreaOp::ShowDeleteMenu() {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work || cur_index_ < 0 || cur_index_ >= work->MarkSize()) return;
  // Read before the menu runs, since the marks may change while it is open; the lambda finds the
  // index afresh.
  const int tick = work->GetMarkByIndex(cur_index_)->pos();
  auto* menu = new CvMenu(nullptr, kMenuDefault);
  QAction* remove = menu->addAction(ControlOp::tr("删除标记"));
  if (menu->exec(QCursor::pos()) != remove) return;
  pending_cmd_.Apply([tick](TempoMap& lists) {
    const int index = IndexOfMarkAt(lists, tick);
    return index >= 0 && lists.RemoveMark(index);
  });
}

}  // namespace cantiva
