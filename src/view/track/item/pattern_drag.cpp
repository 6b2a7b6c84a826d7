/*
 * Filters the scene's selection down to pattern blocks, skipping selected items of other kinds,
 * and gives an empty list while the host has no scene.
 */
#include "view/track/item/pattern_drag.h"

#include <QGraphicsScene>

#include "view/track/item/base_pattern_item.h"
#include "view/track/item/pattern_block_host.h"

namespace cantiva::pattern_drag {

QList<BasePatternItem*> SelectedBlocks(const PatternBlockHost& host) {
  QList<BasePatternItem*> blocks;
  if (host.scene() == nullptr) return blocks;
  for (QGraphicsItem* item : host.scene()->selectedItems()) {
    if (auto* block = dynamic_cast<BasePatternItem*>(item)) blocks.append(block);
  }
  return blocks;
}

}  // namespace cantiva::pattern_drag
