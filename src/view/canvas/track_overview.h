#pragma once

#include <QColor>
#include <QRectF>
#include <vector>

#include "works/bean/work.h"

namespace cantiva::canvas {

// One pattern of the track view's overview, in its track's colour.
struct OverviewBand {
  QRectF rect;
  QColor color;
};

// The patterns of every track placed along a bar |bar_width| px wide as on the timeline, one
// row per track, clipped to the slider's inner span span_left .. span_right. A song without
// tracks or without length has no bands.
std::vector<OverviewBand> TrackOverviewBands(const Work& work, int bar_width, double span_left,
                                             double span_right);

}  // namespace cantiva::canvas
