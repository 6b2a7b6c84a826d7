// Reordering tracks by dragging a head onto another.

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include "models/work/user_work_center.h"
#include "view/edit/session/song_session.h"
#include "view/track/head/singer_head_item.h"
#include "view/track/scene/track_state.h"
#include "view/track/track_reorder.h"
#include "view/track/track_singer_list.h"
#include "view/undo/command/track_index_cmd.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

// Drags of files, text or other data lack this format, and each drag handler then returns without
// accepting them.
bool IsReorderDrag(const QMimeData* data) {
  return data && data->hasFormat(QString::fromLatin1(kTrackIndexMime));
}

// Zero without an open song, which makes the range check in dropEvent turn down every target.
int TrackCount() {
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  return work ? work->TrackSize() : 0;
}

}  // namespace

void TrackSingerList::setDragResetIndex(int index) {
  drag_index_ = index;
  if (index != -1) return;
  // The heads are children of the viewport, not of the list; findChildren reaches them because it
  // searches recursively.
  for (SingerHeadItem* head : findChildren<SingerHeadItem*>()) {
    head->SetHeadImgType(SingerHeadLabel::kAvatar);
  }
}

void TrackSingerList::dragEnterEvent(QDragEnterEvent* event) {
  if (!IsReorderDrag(event->mimeData())) return;
  // Qt sends move and drop events only after the enter event was accepted.
  event->acceptProposedAction();
  setDragResetIndex(-1);
}

// Visits every row, even after a hit, so that the marker also disappears from the head the pointer
// has just left.
void TrackSingerList::dragMoveEvent(QDragMoveEvent* event) {
  if (!IsReorderDrag(event->mimeData())) return;
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  const QPoint at = event->position().toPoint();
  int target = -1;
  for (int row = 0; row < count(); ++row) {
    SingerHeadItem* head = HeadAt(row);
    if (!head) continue;
    // Head geometry and event position are both in viewport coordinates, so they compare directly
    // while scrolled.
    if (!head->geometry().contains(at) || !work) {
      head->SetHeadImgType(SingerHeadLabel::kAvatar);
      continue;
    }
    target = work->TrackIndex(head->track());
    // For a head at y 100 with height 75 the middle is 137.5: y 137 inserts above, 138 below.
    insert_above_ = at.y() < head->y() + head->height() / 2.0;
    head->SetHeadImgType(insert_above_ ? SingerHeadLabel::kInsertAbove
                                       : SingerHeadLabel::kInsertBelow);
  }
  // Stays -1 over the lane header or the filler. insert_above_ then keeps its last value, so it
  // counts only while this index is valid.
  drag_index_ = target;
  event->acceptProposedAction();
}

void TrackSingerList::dragLeaveEvent(QDragLeaveEvent* /*event*/) { setDragResetIndex(-1); }

// The payload may come from another program: only the index of an existing track moves one.
void TrackSingerList::dropEvent(QDropEvent* event) {
  if (!IsReorderDrag(event->mimeData())) return;
  const std::optional<int> source = ReadDraggedTrackIndex(*event->mimeData(), TrackCount());
  const int target = drag_index_;
  // The target was stored by an earlier move event, so it is checked again against the present
  // track count.
  if (!source || target < 0 || target >= TrackCount()) {
    event->ignore();
    setDragResetIndex(-1);
    return;
  }
  const int final_index = FinalDropIndex(*source, target, insert_above_);
  // A drop that leaves the track in its place adds no undo step.
  if (final_index == *source) {
    event->ignore();
    setDragResetIndex(-1);
    return;
  }
  event->acceptProposedAction();
  auto* command = new TrackIndexCmd();
  command->SetBefore(*source);
  command->SetAfter(final_index);
  SongSession::instance()->Push(command);
  state_->ClearSelectedTrack();
  // final_index is the track's place after the move, so it is selected only once the command has
  // been pushed.
  state_->AddSelectedTrack(final_index);
  emit state_->SnSelectedTrackIndexChanged();
  setDragResetIndex(-1);
}

}  // namespace cantiva
