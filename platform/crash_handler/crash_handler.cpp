/*
 * Catches fatal signals and leaves a dump file before the process ends. Install() prepares the id,
 * the paths and an alternate stack in one static state and then sets the signal actions, so
 * HandleSignal() finds everything ready when it writes the dump, tells the callback and raises the
 * signal again. Uninstall() puts the earlier actions and stack back. Neither function locks that
 * state, so calls to them must not overlap.
 */
#include "crash_handler/crash_handler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "crash_handler/dump_writer.h"

namespace crash_handler {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr size_t kAltStackSize = 64 * 1024;
// 32 hexadecimal digits in the 8-4-4-4-12 groups of a UUID.
constexpr int kDumpIdLength = 36;

// Everything the handler needs is prepared at install, so the handler itself allocates nothing.
struct InstalledState {
  bool installed = false;
  DumpCallback callback = nullptr;
  void* context = nullptr;
  char dump_dir[kMaxDumpDirLength + 1] = {};
  char dump_id[kDumpIdLength + 1] = {};
  // Beyond the folder this needs a slash, 36 id characters, ".dmp" and the terminator, 42 bytes in
  // all, and 44 are reserved.
  char dump_path[kMaxDumpDirLength + kDumpIdLength + 8] = {};
  struct sigaction previous[kSignalCount] = {};
  stack_t previous_stack = {};
  void* alt_stack = nullptr;
};

InstalledState state;
volatile sig_atomic_t handling = 0;

void MakeDumpId(char* out) {
  std::random_device random;
  static constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < kDumpIdLength; ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      out[i] = '-';
    } else {
      // The low four bits of a random number pick one digit; the version and variant bits of a
      // UUID are not set.
      out[i] = kHex[random() & 0xf];
    }
  }
  out[kDumpIdLength] = '\0';
}

void HandleSignal(int signal_number, siginfo_t* info, void*) {
  // A second fault while handling the first ends the process at once.
  if (handling) {
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
    return;
  }
  handling = 1;
  const bool written =
      WriteDump(state.dump_path, signal_number, info != nullptr ? info->si_addr : nullptr);
  if (state.callback != nullptr) {
    state.callback(state.dump_dir, state.dump_id, state.context, written);
  }
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

}  // namespace

bool Install(const char* dump_dir, DumpCallback callback, void* context) {
  // The earlier actions must be back before sigaction() saves them again. Otherwise this handler
  // would be saved as the previous one and Uninstall() would restore it. If the new path is then
  // refused, no handler stays installed.
  if (state.installed) Uninstall();
  const size_t dir_length = std::strlen(dump_dir);
  if (dir_length > static_cast<size_t>(kMaxDumpDirLength)) return false;
  std::memcpy(state.dump_dir, dump_dir, dir_length + 1);
  MakeDumpId(state.dump_id);
  std::snprintf(state.dump_path, sizeof(state.dump_path), "%s/%s.dmp", state.dump_dir,
                state.dump_id);
  state.callback = callback;
  state.context = context;
  // The first backtrace() loads the unwinder; done here so the handler does not.
  void* frames[1];
  backtrace(frames, 1);

  state.alt_stack = std::malloc(kAltStackSize);
  stack_t stack{};
  stack.ss_sp = state.alt_stack;
  stack.ss_size = kAltStackSize;
  // An alternate stack belongs to the thread that sets it, so this one serves the thread that
  // calls Install().
  sigaltstack(&stack, &state.previous_stack);

  struct sigaction action {};
  action.sa_sigaction = HandleSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) {
    if (sigaction(kSignals[i], &action, &state.previous[i]) != 0) {
      // Undoes the signals already changed: a failure at i = 2 restores entries 0 and 1, then the
      // stack.
      for (int j = 0; j < i; ++j) sigaction(kSignals[j], &state.previous[j], nullptr);
      sigaltstack(&state.previous_stack, nullptr);
      std::free(state.alt_stack);
      state.alt_stack = nullptr;
      return false;
    }
  }
  state.installed = true;
  return true;
}

void Uninstall() {
  if (!state.installed) return;
  // The actions go back before the stack is freed, so that this handler cannot be started on
  // released memory.
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &state.previous[i], nullptr);
  sigaltstack(&state.previous_stack, nullptr);
  std::free(state.alt_stack);
  state.alt_stack = nullptr;
  state.dump_id[0] = '\0';
  state.installed = false;
}

const char* CurrentDumpId() { return state.dump_id; }

}  // namespace crash_handler
