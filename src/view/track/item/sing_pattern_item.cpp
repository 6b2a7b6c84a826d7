#include "view/track/item/sing_pattern_item.h"

namespace cantiva {

std::shared_ptr<SingPattern> SingPatternItem::actual_pattern() const {
  return std::dynamic_pointer_cast<SingPattern>(pattern());
}

void SingPatternItem::PaintSelfPatternArea(QRectF, QPainter*, const QStyleOptionGraphicsItem*,
                                           QWidget*, bool) {}

}  // namespace cantiva
