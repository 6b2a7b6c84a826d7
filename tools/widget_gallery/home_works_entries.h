#pragma once

#include <vector>

#include "gallery_entries.h"

namespace cantiva {
class HomeWorksWidget;
}

namespace cantiva::gallery {

// Fills both lists of |panel| with the gallery's sample works and templates.
void FillWorksPanel(HomeWorksWidget* panel);

// The works panel of the home window in its states, its row menus and the delete question.
std::vector<GalleryEntry> HomeWorksEntries();

}  // namespace cantiva::gallery
