#pragma once

#include <vector>

#include "gallery_entries.h"

namespace cantiva::gallery {

// The singer library dock, a hovered row with its ribbon, the singer card and, in developer
// builds, the internal rendering-server picker.
std::vector<GalleryEntry> SingerEntries();

}  // namespace cantiva::gallery
