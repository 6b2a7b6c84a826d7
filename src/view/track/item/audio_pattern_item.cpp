/*
 * Paints an audio clip's block: the waveform once it is ready, a status text until then, and a
 * label for a nonzero pitch. Only the part of the waveform that lies both in the clip's visible
 * range and in the view is rendered. The result stays in image_, with keys_ recording the pixel
 * ranges and waveform revision it was made for, so a repaint with equal keys reuses it, while
 * scrolling, zooming or new wave data renders again.
 */
#include "view/track/item/audio_pattern_item.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "models/util/model_log.h"
#include "view/canvas/cv_graphics_widget.h"
#include "view/common/theme/track_theme.h"
#include "view/track/item/pattern_block_host.h"
#include "view/track/item/waveform_image.h"

namespace cantiva {

namespace theme_track = theme::track;

namespace {

int Whole(double pixels) { return static_cast<int>(std::trunc(pixels)); }

}  // namespace

AudioPatternItem::~AudioPatternItem() = default;

std::shared_ptr<const AudioPattern> AudioPatternItem::actual_pattern() const {
  return std::dynamic_pointer_cast<const AudioPattern>(pattern());
}

void AudioPatternItem::PaintSelfPatternArea(QRectF rect, QPainter* painter,
                                            const QStyleOptionGraphicsItem*, QWidget*, bool) {
  const std::shared_ptr<const AudioPattern> clip = actual_pattern();
  // The cast gives null for a pattern that is not audio, and then nothing is painted.
  if (!clip) return;
  painter->setRenderHint(QPainter::Antialiasing, false);
  if (!clip->is_init_wave()) {
    PaintStatus(*clip, rect, painter);
  } else if (!PaintWaveform(*clip, rect, painter)) {
    // With no column in view or no channel to draw, the pitch label is left out too.
    return;
  }
  PaintPitchLabel(*clip, rect, painter);
}

AudioPatternItem::CacheKeys AudioPatternItem::CurrentKeys(const AudioPattern& clip) const {
  const double pixels_per_tick = PixelsPerTick();
  CacheKeys keys;
  // The content range covers the clip's full real_dur, while the visible range covers only the
  // part the block shows; both are in whole scene pixels.
  keys.content_begin = Whole(view_begin() * pixels_per_tick);
  keys.content_end = Whole((view_begin() + clip.real_dur()) * pixels_per_tick);
  keys.visible_begin = Whole(view_pos() * pixels_per_tick);
  keys.visible_end = Whole((view_pos() + view_dur()) * pixels_per_tick);
  // Without a view the window equals the visible range, so the whole block is rendered.
  keys.view_left = keys.visible_begin;
  keys.view_right = keys.visible_end;
  if (const CvGraphicsWidget* view = host()->widget()) {
    keys.view_left = Whole(view->mapToSceneForX(0));
    keys.view_right = Whole(view->mapToSceneForX(view->viewport()->width() - 1));
  }
  keys.revision = clip.waveform_revision();
  return keys;
}

bool AudioPatternItem::PaintWaveform(const AudioPattern& clip, const QRectF& rect,
                                     QPainter* painter) {
  const CacheKeys keys = CurrentKeys(clip);
  const int first = std::max(keys.visible_begin, keys.view_left);
  const int end = std::min(keys.visible_end, keys.view_right);
  // Moves scene columns into the block's own coordinates: visible 100 to 500 in a view from 250 to
  // 1000 gives first 250 and end 500, so the target starts at 150 and is 250 wide.
  const QRect target(first - keys.visible_begin, Whole(rect.y()), end - first,
                     Whole(rect.height()));
  // A missing image is tried again on each paint, even when the keys are equal.
  if (!(keys == keys_) || !image_) {
    keys_ = keys;
    // Dropped before rendering, so a failure cannot leave the old picture under the new keys.
    image_.reset();
    if (end <= first) {
      LOG(INFO) << "No waveform draw";
      return false;
    }
    if (clip.channels() < 1) {
      LOG(ERROR) << "Channel number: " << clip.channels() << " < 1";
      return false;
    }
    const QImage rendered = RenderWaveform(
        clip.waveform_ref(), {keys.content_begin, keys.content_end, first, end, target.height()});
    if (!rendered.isNull()) image_ = std::make_shared<QImage>(rendered);
  }
  // A render that gave no image still returns true, so the label is drawn.
  if (image_) painter->drawImage(target, *image_);
  return true;
}

void AudioPatternItem::PaintStatus(const AudioPattern& clip, const QRectF& rect,
                                   QPainter* painter) {
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QColor(theme_track::kAudioText));
  QFont font = painter->font();
  font.setPixelSize(theme_track::kAudioStatusPixelSize);
  painter->setFont(font);
  painter->setRenderHint(QPainter::TextAntialiasing);
  const QString text =
      clip.is_init_data()
          ? QCoreApplication::translate("AudioPatternItem", "音频数据加载中...")
          : QCoreApplication::translate("AudioPatternItem", "音频读取失败：") + clip.file_path();
  painter->drawText(rect, Qt::AlignCenter, text);
}

void AudioPatternItem::PaintPitchLabel(const AudioPattern& clip, const QRectF& rect,
                                       QPainter* painter) {
  // A pitch of 0 gets no label; others lose trailing zeros, so 1.50 reads 1.5.
  if (clip.pitch() == 0) return;
  painter->setPen(QColor(theme_track::kAudioText));
  QFont font = painter->font();
  font.setPointSize(theme_track::kAudioPitchPointSize);
  painter->setFont(font);
  painter->drawText(
      QPointF(Whole(rect.x() + rect.width()) - theme_track::kAudioPitchRightInset,
              Whole(rect.y() + rect.height()) - theme_track::kAudioPitchBaselineInset),
      QString::number(clip.pitch(), 'g', 6));
}

}  // namespace cantiva
