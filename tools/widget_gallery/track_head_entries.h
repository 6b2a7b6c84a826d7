#pragma once

#include <vector>

#include "gallery_entries.h"

namespace cantiva::gallery {

// The track heads of a singing, a rap and an audio track (selected, recording, silenced by
// another's solo) and the master fader with a clipping meter beside a fader being dragged.
std::vector<GalleryEntry> TrackHeadEntries();

}  // namespace cantiva::gallery
