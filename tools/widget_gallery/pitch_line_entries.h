#pragma once

#include <vector>

#include "gallery_entries.h"

namespace cantiva::gallery {

// The piano roll in pitch mode: the synthesized and the edited pitch lines over the notes,
// once with an anchor set and its buttons, once with a vibrato box and its label.
std::vector<GalleryEntry> PitchLineEntries();

}  // namespace cantiva::gallery
