#pragma once

#include "view/track/item/base_pattern_item.h"
#include "works/bean/pattern/audio_pattern.h"

namespace cantiva {

// The block of an audio pattern.
class AudioPatternItem : public BasePatternItem {
 public:
  using BasePatternItem::BasePatternItem;

  std::shared_ptr<AudioPattern> actual_pattern() const;

  // The waveform is drawn by the block contents; the block alone is the frame.
  void PaintSelfPatternArea(QRectF rect, QPainter* painter, const QStyleOptionGraphicsItem* option,
                            QWidget* widget, bool muted) override;
};

}  // namespace cantiva
