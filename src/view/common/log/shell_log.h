#pragma once

#include <QString>

// The prefix of the shell's own log lines: the bracketed category tag, the bracketed
// function and line, and the bracketed native thread handle in hexadecimal.
#define CV_LOG_PREFIX(category) ::cantiva::ShellLogPrefix(category, __func__, __LINE__)

namespace cantiva {

inline constexpr char kLogCatApp[] = "LOG_CAT_APP";
inline constexpr char kLogCatRendering[] = "LOG_CAT_RENDERING";

QString ShellLogPrefix(const char* category, const char* function, int line);

}  // namespace cantiva
