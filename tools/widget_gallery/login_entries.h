#pragma once

#include <vector>

#include "gallery_entries.h"

namespace cantiva::gallery {

// The QR-code login in its four states, the browser login, the agreement and the two
// notices, and the account button signed out and signed in.
std::vector<GalleryEntry> LoginEntries();

}  // namespace cantiva::gallery
