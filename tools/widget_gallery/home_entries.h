#pragma once

#include <vector>

#include "gallery_entries.h"

namespace cantiva::gallery {

// The home window signed in, with a banner of three events and both works lists filled.
std::vector<GalleryEntry> HomeEntries();

}  // namespace cantiva::gallery
