#pragma once

#include <QWidget>

#include "view/create/main_window_parts.h"

class QDockWidget;

namespace cantiva {

// Stand-ins of the editor window's parts that are not built yet: each carries the object name
// of the part it stands for and shows the landed widgets the part will hold.
namespace stand_in {

// The piano-roll page: the roll over a piano-roll controller of its own, with a plain dock
// title bar in place of the piano tool bar.
PianoAreaParts MakePianoArea(QDockWidget* dock);
// An empty widget named |name|, owned by |parent|.
QWidget* MakeEmpty(QWidget* parent, const char* name);

}  // namespace stand_in

}  // namespace cantiva
