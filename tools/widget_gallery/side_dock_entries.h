#pragma once

#include <vector>

#include "gallery_entries.h"

namespace cantiva::gallery {

// The chat dock with its welcome, a question and an answer; the material library's two lists
// with rows in every button state.
std::vector<GalleryEntry> SideDockEntries();

}  // namespace cantiva::gallery
