#pragma once

#include <functional>

class QWidget;

namespace cantiva::guide {

// Every guide overlay is marked as one when it is laid over its window, so that what else the
// window would show at that moment can wait until the guide is over.
void MarkAsGuideOverlay(QWidget* overlay);

// Runs |then| once, as soon as no guide overlay shows over |window|: at once when none does,
// else after the last one has closed. Nothing runs when |window| goes first. User-interface
// thread only.
void WhenNoGuideShows(QWidget* window, std::function<void()> then);

}  // namespace cantiva::guide
