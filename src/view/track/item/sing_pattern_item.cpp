/*
 * Draws the inside of a singing block and turns a double click on it into a place in the piano
 * roll. Painting lays the notes out first and then, if the block is not muted and the audio
 * control can operate, the fragment strip over them. Both passes measure x from the pattern's
 * visible start and bracket their painter changes with save and restore. The click handler runs
 * the vertical layout backwards, from a height in the block to a pitch.
 */
#include "view/track/item/sing_pattern_item.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "models/module/piano_module_service.h"
#include "view/canvas/current_work.h"
#include "view/common/theme/track_theme.h"
#include "view/edit/audio/audio_control.h"
#include "works/bean/work.h"

namespace cantiva {

namespace theme_track = theme::track;

namespace {

constexpr int kHighestPitch = 127;
constexpr int kLowestPitch = 0;
// Rap notes are drawn by their rap pitch around this one row.
constexpr int kRapCentrePitch = 60;
constexpr int kRapPatternType = 1;

// Starts inverted (127 down to 0), so the first note sets both ends. Without notes it stays
// inverted, which is why callers check NoteCount() before using NotePitches().
struct PitchBand {
  int low = kHighestPitch;
  int high = kLowestPitch;
};

PitchBand NotePitches(const SingPattern& pattern) {
  PitchBand band;
  for (const auto& note : pattern.notes()) {
    band.low = std::min(band.low, note->pitch());
    band.high = std::max(band.high, note->pitch());
  }
  return band;
}

}  // namespace

// Null when the block's pattern is not a SingPattern; the paint and click handlers return early on
// that.
std::shared_ptr<const SingPattern> SingPatternItem::actual_pattern() const {
  return std::dynamic_pointer_cast<const SingPattern>(pattern());
}

void SingPatternItem::PaintSelfPatternArea(QRectF rect, QPainter* painter,
                                           const QStyleOptionGraphicsItem*, QWidget*, bool muted) {
  const std::shared_ptr<const SingPattern> sing = actual_pattern();
  if (!sing) return;
  PaintNotes(*sing, rect, painter, muted);
  if (!muted && AudioControl::instance()->can_operate()) PaintFragments(*sing, rect, painter);
}

void SingPatternItem::PaintNotes(const SingPattern& pattern, const QRectF& rect, QPainter* painter,
                                 bool muted) const {
  if (pattern.NoteCount() == 0) return;
  const bool rap = pattern.rap_type() == kRapPatternType;
  // Rap uses a band of one row, so a note with rap pitch 62 lands two rows above the centre row;
  // whatever falls outside the rect is clipped.
  const PitchBand band = rap ? PitchBand{kRapCentrePitch, kRapCentrePitch} : NotePitches(pattern);
  // Both ends count: pitches 60 to 64 give 5 rows, and a single pitch gives 1, so the division
  // below never meets zero.
  const int rows = band.high - band.low + 1;
  painter->save();
  painter->setClipRect(rect, Qt::ReplaceClip);
  double row_pixels = (rect.height() - 2 * theme_track::kNoteBandInset) / rows;
  // A narrow band would stretch into very thick rows. The row height is capped instead, and the
  // drawing moves down by half of the height the capped rows leave over.
  if (row_pixels > theme_track::kNoteMaxRowPixels) {
    row_pixels = theme_track::kNoteMaxRowPixels;
    painter->translate(0, (rect.height() - rows * theme_track::kNoteMaxRowPixels) / 2);
  }
  painter->setPen(Qt::NoPen);
  painter->setBrush(QColor(muted ? theme_track::kBlockMuted : theme_track::kContentInk));
  painter->setOpacity(1);
  painter->setRenderHint(QPainter::Antialiasing);
  // Whole-pixel heights leave the fraction of a row as a gap between neighbours: rows of 4.6
  // pixels get notes 4 high. Rows thinner than a pixel still get 1, so their notes overlap rather
  // than vanish.
  const double note_height = row_pixels >= 1 ? std::floor(row_pixels) : 1;
  const double pixels_per_tick = PixelsPerTick();
  const int play_pos = view_play_pos();
  for (const auto& note : pattern.notes()) {
    const int pitch = rap ? note->rap_pitch() : note->pitch();
    // Note positions count from the pattern's start, while x 0 is its visible start: with play_pos
    // 240, a note at 480 and 0.1 pixels per tick sits at 24. Notes starting before play_pos get a
    // negative x.
    const double x = (note->pos() - play_pos) * pixels_per_tick;
    const double y = (band.high - pitch) * row_pixels + rect.y() + theme_track::kNoteBandInset;
    const double width =
        std::max(1.0, (note->pos() + note->dur() - play_pos) * pixels_per_tick - x);
    painter->drawRoundedRect(QRectF(x, y, width, note_height), theme_track::kNoteRadius,
                             theme_track::kNoteRadius);
  }
  painter->restore();
}

void SingPatternItem::PaintFragments(const SingPattern& pattern, const QRectF& rect,
                                     QPainter* painter) const {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work) return;
  painter->save();
  painter->setClipRect(rect, Qt::ReplaceClip);
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setOpacity(theme_track::kFragmentOpacity);
  painter->setPen(Qt::NoPen);
  const double pixels_per_tick = PixelsPerTick();
  // Fragment times are seconds from the pattern's start. Adding them to the origin before
  // converting to ticks lets the work apply the tempo at that place in the song.
  const double origin = work->TickToSeconds(pattern.real_pos());
  const int visible_start = pattern.real_pos() + pattern.play_pos();
  const double top = rect.y() + rect.height() - theme_track::kFragmentStripHeight;
  for (const FragmentInfo& fragment : pattern.GetFragmentsInfo()) {
    // Cut to the visible window: with real_pos 1920 and play_pos 480 the window starts at 2400, so
    // a fragment starting at tick 2160 gives -240 and is drawn from 0.
    const int from = std::max(0, work->SecondsToTick(origin + fragment.start_time) - visible_start);
    const int to = std::min(pattern.play_dur(),
                            work->SecondsToTick(origin + fragment.end_time) - visible_start);
    painter->fillRect(
        QRectF(from * pixels_per_tick, top, to * pixels_per_tick - from * pixels_per_tick,
               theme_track::kFragmentStripHeight),
        QColor(fragment.success ? theme_track::kFragmentDone : theme_track::kFragmentWaiting));
  }
  painter->restore();
}

void SingPatternItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
  BasePatternItem::mouseDoubleClickEvent(event);
  const std::shared_ptr<const SingPattern> sing = actual_pattern();
  if (!sing) return;
  const double inset = theme_track::kBlockInset;
  const double height = boundingRect().height();
  // 0 at the top inset and 1 at the bottom one; clicks above the top inset count as 0. With an
  // inset of 2 and a height of 64, y 32 gives 0.5, which is pitch 60 for notes between 50 and 70,
  // or 63.5 in an empty pattern.
  const double fraction = std::max(0.0, event->pos().y() - inset) / (height - 2 * inset);
  double pitch = kHighestPitch - fraction * kHighestPitch;
  if (sing->NoteCount() > 0) {
    const PitchBand band = NotePitches(*sing);
    pitch = band.high - fraction * (band.high - band.low);
  }
  // Uses the scene position, not the position in the block, because the jump takes a tick of the
  // song.
  const int tick = static_cast<int>(std::trunc(event->scenePos().x() / PixelsPerTick()));
  emit PianoModuleService::instance()->JumpPatternViewPort(tick, pitch);
}

}  // namespace cantiva
