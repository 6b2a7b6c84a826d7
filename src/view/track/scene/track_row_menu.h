#pragma once

#include <memory>

#include "works/bean/track/track.h"

class QMenu;

namespace cantiva {

class TrackState;

// The entries of a track row's context menu for the row's track (null for the spare row):
// a new pattern or imports at the tick, and paste, enabled only while patterns are copied.
void FillTrackRowMenu(QMenu& menu, TrackState& state, const std::shared_ptr<const Track>& track,
                      int tick);

}  // namespace cantiva
