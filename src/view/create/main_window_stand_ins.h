#pragma once

#include <QWidget>

#include "view/create/main_window_parts.h"

class QDockWidget;

namespace cantiva {

// Stand-ins of the editor window's parts that are not built yet: each carries the object name
// of the part it stands for and shows the landed widgets the part will hold.
namespace stand_in {

// The track page: the track view over a track-view controller of its own, synced to the
// open song and again whenever a work opens.
QWidget* MakeTrackArea(QWidget* parent);
// An empty widget named |name|, owned by |parent|.
QWidget* MakeEmpty(QWidget* parent, const char* name);
// A hidden tool window named "KeyboardPiano" that plays nothing.
QWidget* MakeKeyboard(QWidget* parent);

}  // namespace stand_in

}  // namespace cantiva
