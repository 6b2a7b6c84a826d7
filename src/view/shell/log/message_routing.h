#pragma once

namespace cantiva {

// Environment variable that, set to "1", keeps the default log category on after start-up,
// so the program's own lines reach the standard error stream.
inline constexpr char kDebugLogVariable[] = "CANTIVA_DEBUG_LOG";

// Switches the default category off (unless the debug switch is set) and installs the
// handler that forwards every message containing "LOG_CAT_RENDERING" to the tools bus and
// writes the rest through the handler it replaced, only while the default category is on
// for the message's level.
void InstallMessageRouting();

// Puts back the handler found by InstallMessageRouting.
void RestoreMessageRouting();

}  // namespace cantiva
