#pragma once

#include <vector>

#include "gallery_entries.h"

namespace cantiva::gallery {

// The on-screen keyboard at octave 3 with a computer key and a mouse key held.
std::vector<GalleryEntry> KeyboardEntries();

}  // namespace cantiva::gallery
