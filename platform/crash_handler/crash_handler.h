#pragma once

namespace crash_handler {

// Told after a crash, in the crashed process and inside the signal handler: only
// async-signal-safe calls are allowed. |succeeded| says whether the dump was written.
// Returns whether the dump counts as written.
using DumpCallback = bool (*)(const char* dump_dir, const char* dump_id, void* context,
                              bool succeeded);

// Largest dump folder path that Install() accepts, in bytes.
inline constexpr int kMaxDumpDirLength = 3000;

// Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT on an alternate
// stack. On a crash it writes <dump_dir>/<dump id>.dmp (the id is made here, at install),
// calls |callback| and raises the signal again with the default action, so the process
// still ends by it. False when the folder path is too long or the handler cannot be set.
bool Install(const char* dump_dir, DumpCallback callback, void* context);

// Restores the signal actions found at install and frees the alternate stack.
void Uninstall();

// The id that the next dump will carry; empty while not installed.
const char* CurrentDumpId();

}  // namespace crash_handler
