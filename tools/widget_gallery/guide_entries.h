#pragma once

#include <vector>

#include "gallery_entries.h"

namespace cantiva::gallery {

// The onboarding guides: the tour bubble at its three looks, a rap bubble with its moved
// arrow, the mark and new-interface bubbles, the tools card, both lesson cards, the last MIDI
// tip, the MIDI notice, and the tour's spotlight over a stand-in editor window.
std::vector<GalleryEntry> GuideEntries();

}  // namespace cantiva::gallery
