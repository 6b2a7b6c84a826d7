#pragma once

#include <QString>

#include "models/work/user_work_center.h"

class QWidget;

namespace cantiva {

// Makes the editor window without a parent and initialises it; it lives until its exit
// sequence ends it. The work it shows comes through the editor bus.
QWidget* MakeEditorWindow();

// Opens the editor window on a work as the home page hands it over: the window is made
// without a parent, initialised, and asked through the editor bus to show itself and open
// the work of |type|, |work_id| and |path|. The window lives until its exit sequence ends it;
// the pointer is returned for the caller to watch (never to delete).
QWidget* OpenEditorWindow(UserWorkCenter::WorkOpenType type, int work_id, const QString& path);

}  // namespace cantiva
