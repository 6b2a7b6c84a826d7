#pragma once

#include <QString>

namespace cantiva::fonts {

// The family that the program's own texts are measured and drawn with.
inline constexpr char kUiFontFamily[] = "Microsoft YaHei";

// Adds the program's font aliases (the families its texts name, mapped to the installed
// Noto Sans CJK) to the process's font configuration. Call once, before the first text is
// laid out: the application does so first thing in main, the tests' main as well.
// Returns an empty text on success, else what went wrong.
QString InstallFontAliases();

}  // namespace cantiva::fonts
