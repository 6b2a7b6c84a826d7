/*
 * Paints and edits a lane whose entries lie end to end, each reaching to the start of the next.
 * Subclasses supply the entries through hooks such as EntryKey, KeyToTick and DragKey. An entry's
 * key is its position in the lane's own unit, so move_target_ holds a key while press_pos_ holds a
 * tick. Move finds what is hovered, Down arms a drag, and Up opens the value action, offers
 * deletion or commits the drag. The entry at index 0 is fixed: it can be neither dragged nor
 * deleted.
 */
#include "view/track/lanes/segment_area_op.h"

#include <QAction>
#include <QCursor>
#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "view/canvas/current_work.h"
#include "view/common/menu/cv_menu.h"
#include "view/common/theme/lane_theme.h"
#include "view/common/toast/cv_toast.h"
#include "view/edit/audio/audio_control.h"
#include "works/bean/work.h"

namespace cantiva {

namespace lanes = theme::lanes;

SegmentAreaOp::SegmentAreaOp(LaneHost* host, QObject* parent, PendingSnapshot pending_cmd)
    : ControlOp(host, parent), pending_cmd_(std::move(pending_cmd)) {}

int SegmentAreaOp::IndexOfKey(const TempoMap& lists, int key) const {
  for (int index = 0; index < EntryCount(lists); ++index) {
    if (EntryKey(lists, index) == key) return index;
  }
  return -1;
}

// Looks the entry up by key in the draft, since an index taken earlier may no longer fit. If the
// key is gone, returning false means no undo step is pushed.
void SegmentAreaOp::ChangeEntryAt(int key,
                                  const std::function<void(TempoMap& lists, int index)>& change) {
  pending_cmd_.Apply([this, key, &change](TempoMap& lists) {
    const int index = IndexOfKey(lists, key);
    if (index < 0) return false;
    change(lists, index);
    return true;
  });
}

// True from the press on, before any movement, and also while the delete menu is open, because Up
// sets is_dragging_ for it.
bool SegmentAreaOp::Highlighted(int index) const {
  return is_dragging_ && index == cur_index_ && cur_type_ == kEntry;
}

void SegmentAreaOp::Paint(QPainter* painter, const QRectF&) {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  item_rects_.clear();
  if (!work) return;
  painter->save();
  painter->setBrush(QColor(lanes::kSegment));
  painter->setRenderHint(QPainter::TextAntialiasing);
  const int count = EntryCount(work->tempo_map());
  for (int index = 0; index < count; ++index) {
    // The last entry runs to the end of the song. With entries starting at ticks 0 and 960 and 0.5
    // pixels per tick, the first ends at x 480.
    const int end_tick = index + 1 < count
                             ? KeyToTick(*work, EntryKey(work->tempo_map(), index + 1))
                             : work->duration();
    PaintSegment(painter, *work, index, end_tick * PixelsPerTick());
  }
  painter->restore();
}

void SegmentAreaOp::PaintSegment(QPainter* painter, const Work& work, int index, double x1) {
  const double x0 = KeyToTick(work, EntryKey(work.tempo_map(), index)) * PixelsPerTick();
  const double width = x1 - x0;
  const int left = static_cast<int>(std::trunc(x0));
  const bool highlighted = Highlighted(index);

  painter->setOpacity(highlighted ? lanes::kSegmentDraggedOpacity : lanes::kSegmentOpacity);
  painter->setPen(Qt::NoPen);
  painter->setBrush(QColor(lanes::kSegment));
  const QRect body(left, top_, static_cast<int>(std::trunc(width)), height());
  painter->drawRect(body);
  // Added for each entry, in order and however narrow, so a rectangle's index is also the entry's
  // index. CheckCurType relies on this.
  item_rects_.append(body);

  const QString label = Label(work, index);
  painter->setOpacity(cur_type_ == kLabel && index == cur_index_ ? lanes::kLabelHoveredOpacity
                                                                 : 1.0);
  DrawLabel(painter, label, left, width);

  // DrawLabel may have left a pen set, which would outline the one-pixel line and make it wider.
  painter->setPen(Qt::NoPen);
  painter->setOpacity(lanes::kStartLineOpacity);
  painter->drawRect(QRect(left, top_, 1, height()));

  // The dragged entry stays painted at its old place; what follows adds a line, label and hint at
  // the target. The target is converted back from its key, so the preview shows where the entry
  // would really land, not where the pointer is.
  if (!highlighted || move_target_ == -1) return;
  const int target_tick = KeyToTick(work, move_target_);
  const double xt = target_tick * PixelsPerTick();
  const int target_left = static_cast<int>(std::trunc(xt));
  painter->setOpacity(1);
  painter->drawRect(QRect(target_left, top_, 1, height()));
  // Infinite width turns off the room check, so the label shows at the target however close the
  // next entry is.
  DrawLabel(painter, label, target_left, std::numeric_limits<double>::infinity());
  // DrawMoveHint uses the painter's current font, which DrawLabel has just set to the label size.
  QFont font = painter->font();
  font.setPointSizeF(lanes::kSegmentHintPointSize);
  painter->setFont(font);
  DrawMoveHint(painter, xt, target_tick);
}

void SegmentAreaOp::DrawLabel(QPainter* painter, const QString& label, int left,
                              double width) const {
  QFont font = painter->font();
  font.setPointSize(lanes::kLabelPointSize);
  painter->setFont(font);
  const int advance = QFontMetrics(font).horizontalAdvance(label);
  // A label without enough room is left out, but the entry's body is still painted and can be hit.
  if (width <= advance + lanes::kLabelInset) return;
  painter->setPen(QColor(lanes::kSegment));
  painter->drawText(QRect(left + lanes::kLabelInset, top_, advance, height()),
                    Qt::AlignLeft | Qt::AlignVCenter, label);
}

void SegmentAreaOp::CheckCurType(QGraphicsSceneMouseEvent* event) {
  cur_type_ = kNothing;
  cur_index_ = -1;
  const QPointF pos = event->scenePos();
  for (int index = 0; index < item_rects_.size(); ++index) {
    const QRect& rect = item_rects_[index];
    if (pos.y() < rect.top() || pos.y() > rect.bottom()) continue;
    // Tested before the body, so the label wins where both contain the point. The zone is measured
    // from the entry's left edge whatever the entry's width, and its two limits are themselves
    // outside.
    if (pos.x() > rect.left() + lanes::kLabelZoneLeft &&
        pos.x() < rect.left() + lanes::kLabelZoneRight) {
      cur_type_ = kLabel;
      cur_index_ = index;
      return;
    }
    if (rect.contains(static_cast<int>(std::trunc(pos.x())),
                      static_cast<int>(std::trunc(pos.y())))) {
      cur_type_ = kEntry;
      cur_index_ = index;
      return;
    }
  }
}

void SegmentAreaOp::Down(QGraphicsSceneMouseEvent* event) {
  if (cur_type_ == kNothing || event->button() != Qt::LeftButton) return;
  press_x_ = event->scenePos().x();
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  // A press on the label starts no drag; Up handles it.
  if (cur_type_ != kEntry || !work || cur_index_ >= EntryCount(work->tempo_map())) return;
  press_pos_ = KeyToTick(*work, EntryKey(work->tempo_map(), cur_index_));
  is_dragging_ = true;
}

void SegmentAreaOp::Move(QGraphicsSceneMouseEvent* event) {
  if (!is_dragging_) {
    CheckCurType(event);
    return;
  }
  if (cur_type_ != kEntry) return;
  // Returns before a target is set, so move_target_ stays -1 and the release has nothing to
  // commit.
  if (cur_index_ == 0) {
    SetViewportCursor(Qt::ForbiddenCursor);
    return;
  }
  SetViewportCursor(Qt::SizeHorCursor);
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work || cur_index_ >= EntryCount(work->tempo_map())) return;
  // Worked out in ticks and only then turned into a key. At 0.5 pixels per tick, an entry at 1920
  // pressed at x 970 and dragged to x 1210 gives 1920 + 2420 - 1940 = 2400, which DragKey maps to
  // the lane's unit. A negative key becomes 0.
  const int raw = press_pos_ + SceneXToTick(event->scenePos().x()) - SceneXToTick(press_x_);
  move_target_ = std::max(0, DragKey(*work, raw));
}

void SegmentAreaOp::Up(QGraphicsSceneMouseEvent* event) {
  const double dx = event->scenePos().x() - press_x_;
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (cur_type_ == kLabel) {
    event->accept();
    if (work && cur_index_ >= 0 && cur_index_ < EntryCount(work->tempo_map())) {
      ShowValueAction(EntryKey(work->tempo_map(), cur_index_));
    }
  } else if (InLane(event->scenePos().y()) && event->button() == Qt::RightButton) {
    event->accept();
    if (cur_index_ == 0) {
      CvToast::instance()->showTips(ToastMsg::TOAST_INFO, texts().first_entry);
      return;
    }
    if (cur_index_ > 0) {
      // Highlights the entry while the menu is open and keeps Move from running a new hit test.
      is_dragging_ = true;
      RepaintViewport();
      ShowDeleteMenu();
    }
  } else if (is_dragging_ && dx != 0 && cur_type_ == kEntry && cur_index_ > 0 && work &&
             cur_index_ < EntryCount(work->tempo_map()) && move_target_ != -1 &&
             move_target_ != EntryKey(work->tempo_map(), cur_index_)) {
    event->accept();
    CommitDrag(*work);
  }
  // Clears move_target_, so it has to follow CommitDrag.
  EndDrag();
}

void SegmentAreaOp::CommitDrag(const Work& work) {
  // Two entries at one position would leave only one of them once the list is applied again,
  // and a drag before the start would land on the fixed first entry.
  if (IndexOfKey(work.tempo_map(), move_target_) >= 0) {
    CvToast::instance()->showTips(ToastMsg::TOAST_INFO, texts().position_taken);
    return;
  }
  const int key = EntryKey(work.tempo_map(), cur_index_);
  const int target = move_target_;
  ChangeEntryAt(key,
                [this, target](TempoMap& lists, int index) { MoveEntry(lists, index, target); });
}

void SegmentAreaOp::ShowDeleteMenu() {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work || cur_index_ >= EntryCount(work->tempo_map())) return;
  // Taken before the menu opens, because the entries may change until it closes.
  const int key = EntryKey(work->tempo_map(), cur_index_);
  auto* menu = new CvMenu(nullptr, kMenuDefault);
  QAction* remove = menu->addAction(texts().delete_action);
  if (menu->exec(QCursor::pos()) != remove) return;
  ChangeEntryAt(key, [this](TempoMap& lists, int index) { RemoveEntry(lists, index); });
}

// The double click only has to fall inside the lane; where the entry goes depends on the play
// position.
void SegmentAreaOp::DoubleClick(QGraphicsSceneMouseEvent* event) {
  if (InLane(event->scenePos().y())) InsertNew();
}

void SegmentAreaOp::InsertNew() {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work) return;
  // InsertKey turns the play tick into this lane's unit. AddEntry then decides whether the key can
  // be used, and its false leads to the toast.
  const int key = InsertKey(*work, AudioControl::instance()->cur_play_tick());
  if (!pending_cmd_.Apply([this, key](TempoMap& lists) { return AddEntry(lists, key); })) {
    CvToast::instance()->showTips(ToastMsg::TOAST_INFO, texts().position_taken);
  }
}

}  // namespace cantiva
