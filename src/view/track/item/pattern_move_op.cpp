/*
 * Stages a move of the selected blocks by one common shift in ticks and rows. The dragged block
 * proposes the shift, the others may only reduce it, and a second pass writes it into each
 * preview. Audio blocks then get their tick lengths recomputed for the new place.
 */
#include "view/track/item/pattern_move_op.h"

#include <QGraphicsSceneMouseEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "view/canvas/canvas_snapping.h"
#include "view/canvas/current_work.h"
#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/track/item/base_pattern_item.h"
#include "view/track/item/pattern_block_host.h"
#include "view/track/item/pattern_drag.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

int TruncTick(double ticks) { return static_cast<int>(std::trunc(ticks)); }

// Keeps the candidate when it is the smaller shift.
void TakeSmaller(int candidate, int& shift) {
  if (std::abs(candidate) < std::abs(shift)) shift = candidate;
}

}  // namespace

// Snaps the visible start, not the content start, and returns the shift that leads there. From
// position 960 with play position 240, a delta of 100 gives 1300; if that snaps to 1440, the
// result is 240. The visible start stops at tick 0, though hidden content may begin before it.
int PatternMoveOp::RoundHorMove(BasePatternItem* item, int delta) const {
  const int visible_start = delta + item->drag_real_pos() + item->view_play_pos();
  return std::max(AdsorbTick(host_->scale_x(), visible_start, false), 0) - item->view_play_pos() -
         item->drag_real_pos();
}

// On the last of 4 tracks (index 3) a delta of 2 is cut to 0. Needs at least one track, which
// DoMove checks.
int PatternMoveOp::RoundVerMove(BasePatternItem* item, int delta, int track_count) const {
  const int index = item->actual_track_index();
  return std::clamp(index + delta, 0, track_count - 1) - index;
}

void PatternMoveOp::DoMove(QGraphicsSceneMouseEvent* event, BasePatternItem* item) {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work || host_->scene() == nullptr || work->TrackSize() == 0) return;
  const QList<BasePatternItem*> selected = pattern_drag::SelectedBlocks(*host_);
  const double pixels_per_tick = host_->scale_x()->PixelsPerTick();

  const int moved = TruncTick(event->scenePos().x() / pixels_per_tick) -
                    TruncTick(item->drag_begin_pos().x() / pixels_per_tick);
  int dx = RoundHorMove(item, moved);
  const int track_count = work->TrackSize();
  const int row = std::clamp(host_->RowAt(event->scenePos().y()), 0, track_count - 1);
  int dy = row - item->actual_track_index();
  // The shift must be final before any block is staged, or the blocks would lose their distances
  // to each other.
  for (BasePatternItem* other : selected) {
    if (other == item) continue;
    TakeSmaller(RoundHorMove(other, dx), dx);
    TakeSmaller(RoundVerMove(other, dy, track_count), dy);
  }

  for (BasePatternItem* block : selected) {
    block->BeginPreview();
    block->set_preview_track_index(block->actual_track_index() + dy);
    block->set_preview_real_pos(block->drag_real_pos() + dx);
    KeepAudioSeconds(block);
    block->SyncGeometry();
    host_->ExpandWorksDurationWhenNeed(block->view_end());
  }
}

// Call after staging the real position, from which the start second is taken. Two seconds are 1920
// ticks at 120 bpm but 960 at 60 bpm, so the lengths are converted anew. Other patterns keep their
// ticks.
void PatternMoveOp::KeepAudioSeconds(BasePatternItem* item) {
  const auto clip = std::dynamic_pointer_cast<const AudioPattern>(item->pattern());
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!clip || !work) return;
  const int real_pos = item->preview_real_pos();
  const double start = work->TickToSeconds(real_pos);
  const int play_pos = work->SecondsToTick(start + clip->play_time()) - real_pos;
  item->set_preview_play_pos(play_pos);
  item->set_preview_play_dur(
      work->SecondsToTick(start + clip->play_time() + clip->play_dur_time()) - real_pos -
      item->preview_play_pos());
  item->set_preview_real_dur(work->SecondsToTick(start + clip->dur_time()) - real_pos);
}

}  // namespace cantiva
