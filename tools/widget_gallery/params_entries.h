#pragma once

#include <vector>

#include "gallery_entries.h"

namespace cantiva::gallery {

// The parameter panels under the piano roll: power previewing volume and volume over a
// singing pattern, and the pitch trend of a rap pattern.
std::vector<GalleryEntry> ParamsEntries();

}  // namespace cantiva::gallery
