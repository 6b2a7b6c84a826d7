#pragma once

#include <QString>

namespace cantiva::guide {

// The on-screen keyboard's shortcut as the system writes it: Control (Command on macOS)
// followed by "K".
QString KeyboardShortcutText();

}  // namespace cantiva::guide
