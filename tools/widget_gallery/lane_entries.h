#pragma once

#include <vector>

#include "gallery_entries.h"

namespace cantiva::gallery {

// The song lanes: the track view with the lane area open beside its header column, a tempo
// being dragged with its hint box, the mark rename popup and the lane menu.
std::vector<GalleryEntry> LaneEntries();

}  // namespace cantiva::gallery
