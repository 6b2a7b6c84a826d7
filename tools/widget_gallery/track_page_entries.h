#pragma once

#include <vector>

#include "gallery_entries.h"

namespace cantiva::gallery {

// The track page: header strip, heads and track view over the track view's song with the
// lanes closed, and the menu of the heads' empty area.
std::vector<GalleryEntry> TrackPageEntries();

}  // namespace cantiva::gallery
