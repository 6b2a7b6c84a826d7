#pragma once

#include <vector>

#include "gallery_entries.h"

namespace cantiva::gallery {

// Editing in the piano roll: two notes in the middle of a move drag, the inline lyric editor
// open on a note with typed text, and the note menu.
std::vector<GalleryEntry> PianoEditEntries();

}  // namespace cantiva::gallery
