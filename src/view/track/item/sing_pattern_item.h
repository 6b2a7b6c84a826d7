#pragma once

#include "view/track/item/base_pattern_item.h"
#include "works/bean/pattern/sing_pattern.h"

namespace cantiva {

// The block of a singing pattern.
class SingPatternItem : public BasePatternItem {
 public:
  using BasePatternItem::BasePatternItem;

  std::shared_ptr<SingPattern> actual_pattern() const;

  // The notes' miniature is drawn by the block contents; the block alone is the frame.
  void PaintSelfPatternArea(QRectF rect, QPainter* painter, const QStyleOptionGraphicsItem* option,
                            QWidget* widget, bool muted) override;
};

}  // namespace cantiva
