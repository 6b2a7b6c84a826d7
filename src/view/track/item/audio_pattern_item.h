#pragma once

#include <QImage>
#include <cstdint>
#include <memory>

#include "view/track/item/base_pattern_item.h"
#include "works/bean/pattern/audio_pattern.h"

namespace cantiva {

// The block of an audio pattern: the waveform of the part inside the view, rendered once per
// zoom, scroll position and set of samples and reused for plain repaints; a status text while
// the samples are not there; and the transposition when there is one.
class AudioPatternItem : public BasePatternItem {
 public:
  using BasePatternItem::BasePatternItem;
  ~AudioPatternItem() override;

  std::shared_ptr<const AudioPattern> actual_pattern() const;

  void PaintSelfPatternArea(QRectF rect, QPainter* painter, const QStyleOptionGraphicsItem* option,
                            QWidget* widget, bool muted) override;

  // The last rendered image; null before the first rendering and when nothing could be drawn.
  const std::shared_ptr<QImage>& waveform_image() const { return image_; }

 private:
  // What the last rendering was made for, in whole scene pixels.
  struct CacheKeys {
    int content_begin = 0;
    int content_end = 0;
    int visible_begin = 0;
    int visible_end = 0;
    int view_left = 0;
    int view_right = 0;
    int64_t revision = 0;

    bool operator==(const CacheKeys&) const = default;
  };

  CacheKeys CurrentKeys(const AudioPattern& clip) const;
  // False when there is nothing to draw, so no transposition label either.
  bool PaintWaveform(const AudioPattern& clip, const QRectF& rect, QPainter* painter);
  static void PaintStatus(const AudioPattern& clip, const QRectF& rect, QPainter* painter);
  static void PaintPitchLabel(const AudioPattern& clip, const QRectF& rect, QPainter* painter);

  CacheKeys keys_;
  std::shared_ptr<QImage> image_;
};

}  // namespace cantiva
