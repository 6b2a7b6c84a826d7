#pragma once

#include "view/track/lanes/control_area_utils.h"

class QWidget;

namespace cantiva {

class CvMenu;

// The menu that shows or hides single lanes: one checkable action per lane ("标记", " 曲速",
// " 拍号", " 调号"), checked while its lane is shown, each carrying its lane as data. It goes
// when closed.
CvMenu* CreateLaneMenu(QWidget* parent, const LaneFlags& flags);

}  // namespace cantiva
