/*
 * Stages edge trims in the preview fields of the selected blocks. The pointer's snapped tick is
 * compared with the dragged block's edge, and the resulting distance is applied to each block
 * within its own limits. Because the view values follow the preview, each mouse move starts from
 * what the previous one staged.
 */
#include "view/track/item/pattern_clip_op.h"

#include <QGraphicsSceneMouseEvent>
#include <algorithm>
#include <cmath>

#include "view/canvas/canvas_snapping.h"
#include "view/canvas/current_work.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/track/item/base_pattern_item.h"
#include "view/track/item/pattern_block_host.h"
#include "view/track/item/pattern_drag.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/work.h"

namespace cantiva {

using pattern_drag::kMinPlayTicks;

int PatternClipOp::EventTick(QGraphicsSceneMouseEvent* event) const {
  ScaledXAxis* axis = host_->scale_x();
  const int tick = static_cast<int>(std::trunc(event->scenePos().x() / axis->PixelsPerTick()));
  return AdsorbTick(axis, tick, false);
}

// With content starting at 960, 1920 ticks visible from there and the pointer at 1440, the offset
// is 480 and the length 1440, so the end stays at 2880.
void PatternClipOp::DoLeftClip(QGraphicsSceneMouseEvent* event, BasePatternItem* item) {
  int offset = EventTick(event) - item->view_begin();
  for (BasePatternItem* block : host_->SelectedPatternItemList()) {
    offset = std::max(offset, 0);
    if (block->view_begin() + offset < 0) offset = -block->pattern()->real_pos();
    const int length =
        std::min(block->view_dur() + block->view_play_pos() - offset, block->pattern()->real_dur());
    const int begin = block->view_begin();
    const int end = block->view_end();
    block->BeginPreview();
    if (length >= kMinPlayTicks) {
      block->set_preview_play_pos(offset);
      block->set_preview_play_dur(length);
    } else {
      // Too short a rest pins the start one minimum length before the old end.
      block->set_preview_play_pos(end - begin - kMinPlayTicks);
      block->set_preview_play_dur(kMinPlayTicks);
    }
    block->SyncGeometry();
  }
}

void PatternClipOp::DoRightClip(QGraphicsSceneMouseEvent* event, BasePatternItem* item) {
  const int shift = EventTick(event) - item->view_end();
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  for (BasePatternItem* block : host_->SelectedPatternItemList()) {
    int length = std::max(block->view_end() + shift - block->view_pos(), kMinPlayTicks);
    const auto clip = std::dynamic_pointer_cast<const AudioPattern>(block->pattern());
    if (clip && work) {
      const int file_end = work->SecondsToTick(clip->start_time() + clip->dur_time());
      // Applied after the minimum, so the file's end wins: with 300 ticks of file left the length
      // is 300.
      length = std::min(length, file_end - block->view_pos());
    }
    block->BeginPreview();
    block->set_preview_play_dur(length);
    block->SyncGeometry();
    host_->ExpandWorksDurationWhenNeed(block->view_end());
  }
}

}  // namespace cantiva
