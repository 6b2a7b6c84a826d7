#include "view/track/item/pattern_drag.h"

#include <QGraphicsScene>

#include "view/track/item/base_pattern_item.h"
#include "view/track/track_state.h"

namespace cantiva::pattern_drag {

QList<BasePatternItem*> SelectedBlocks(const TrackState& state) {
  QList<BasePatternItem*> blocks;
  if (state.scene() == nullptr) return blocks;
  for (QGraphicsItem* item : state.scene()->selectedItems()) {
    if (auto* block = dynamic_cast<BasePatternItem*>(item)) blocks.append(block);
  }
  return blocks;
}

}  // namespace cantiva::pattern_drag
