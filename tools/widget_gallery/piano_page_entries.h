#pragma once

#include <vector>

#include "gallery_entries.h"

namespace cantiva::gallery {

// The piano-roll page with its tool bar: in notes mode, in pitch mode with the vibrato tool, on
// a rap pattern with a two-entry singing-method menu and the busy indicator on; and the key
// strip in both namings with two MIDI keys held.
std::vector<GalleryEntry> PianoPageEntries();

}  // namespace cantiva::gallery
