#pragma once

#include <vector>

#include "gallery_entries.h"

namespace cantiva::gallery {

// The song dialogs in their first states, the tapping window after four taps and the two
// pick menus.
std::vector<GalleryEntry> SongDialogEntries();

}  // namespace cantiva::gallery
