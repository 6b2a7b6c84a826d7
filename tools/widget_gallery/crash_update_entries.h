#pragma once

#include <vector>

#include "gallery_entries.h"

namespace cantiva::gallery {

// The crash-report consent dialog and the update dialog offered, forced and downloading.
std::vector<GalleryEntry> CrashUpdateEntries();

}  // namespace cantiva::gallery
