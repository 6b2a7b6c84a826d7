#include "view/track/item/audio_pattern_item.h"

namespace cantiva {

std::shared_ptr<AudioPattern> AudioPatternItem::actual_pattern() const {
  return std::dynamic_pointer_cast<AudioPattern>(pattern());
}

void AudioPatternItem::PaintSelfPatternArea(QRectF, QPainter*, const QStyleOptionGraphicsItem*,
                                            QWidget*, bool) {}

}  // namespace cantiva
