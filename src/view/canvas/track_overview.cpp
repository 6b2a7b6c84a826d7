/*
 * Turns the patterns of a song into coloured rectangles for the overview bar, scaling ticks to
 * pixels and cutting the result to the given span. It paints nothing itself; the bands come back
 * in track order.
 */
#include "view/canvas/track_overview.h"

#include <algorithm>

#include "view/common/theme/canvas_theme.h"
#include "works/bean/track/pattern_track.h"

namespace cantiva::canvas {

namespace {

using theme::canvas::kOverviewInset;

// The rows share 27 px from y 2; each band is at most 10 px high and at least 1 px.
constexpr double kFirstRowTop = 2;
constexpr double kRowsHeight = 27;
constexpr double kRowOffset = 9;
constexpr double kBandSpan = 18;
constexpr double kBandMax = 10;
constexpr double kBandMin = 1;

}  // namespace

std::vector<OverviewBand> TrackOverviewBands(const Work& work, int bar_width, double span_left,
                                             double span_right) {
  std::vector<OverviewBand> bands;
  const int tracks = work.TrackSize();
  const double duration = work.duration();
  if (tracks <= 0 || duration <= 0) return bands;
  // Three tracks give an offset of 3 and bands 6 px high, with rows at y 2, 12 and 21.
  const double offset = kRowOffset / tracks;
  const double band = std::max(kBandMin, std::min(kBandMax, kBandSpan / tracks));
  const double usable = bar_width - 2 * kOverviewInset;
  for (int i = 0; i < tracks; ++i) {
    const auto track = std::dynamic_pointer_cast<const PatternTrack>(work.GetTrackByIndex(i));
    // A skipped track still keeps its row, since y follows from the track's index.
    if (!track || track->PatternCount() == 0) continue;
    const QColor color(track->color());
    const double y = i == 0 ? kFirstRowTop : kRowsHeight * i / tracks + offset;
    for (const std::shared_ptr<const Pattern>& pattern : track->patterns()) {
      const double x =
          usable * ((pattern->real_pos() + pattern->play_pos()) / duration) + kOverviewInset;
      // As duration is a double, the quotient keeps its fraction: 500 of 10000 ticks on 1000
      // usable px are 50 px.
      const double w = pattern->play_dur() / duration * usable;
      const double left = std::max(x, span_left);
      const double right = std::min(x + w, span_right);
      // Drops patterns wholly outside the span and those without length.
      if (right - left > 0) bands.push_back({QRectF(left, y, right - left, band), color});
    }
  }
  return bands;
}

}  // namespace cantiva::canvas
