#pragma once

#include <vector>

#include "gallery_entries.h"

namespace cantiva::gallery {

// The MIDI, accompaniment and cloud tool dialogs (the MIDI import dialog in its three types).
std::vector<GalleryEntry> ImportExportEntries();

}  // namespace cantiva::gallery
