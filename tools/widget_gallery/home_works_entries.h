#pragma once

#include <vector>

#include "gallery_entries.h"

namespace cantiva::gallery {

// The works panel of the home window in its states, its row menus and the delete question.
std::vector<GalleryEntry> HomeWorksEntries();

}  // namespace cantiva::gallery
