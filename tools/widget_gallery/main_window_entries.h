#pragma once

#include <vector>

#include "gallery_entries.h"

namespace cantiva::gallery {

// The editor main window at 1440 x 900 over a song of its own, with and without the singer
// and history docks, and a dock title bar alone.
std::vector<GalleryEntry> MainWindowEntries();

}  // namespace cantiva::gallery
