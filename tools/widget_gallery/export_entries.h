#pragma once

#include <vector>

#include "gallery_entries.h"

namespace cantiva::gallery {

// The audio export dialog, its progress popup in its four states, the background task list
// with a running and a failed row, and the task button.
std::vector<GalleryEntry> ExportEntries();

}  // namespace cantiva::gallery
