/*
 * Keeps temporary file paths in a fixed table that a signal handler can go through without
 * allocating or locking. Adding claims a free slot, copies the path and only then marks it held;
 * removing takes the slot back through busy. The handler unlinks held slots only, so it passes
 * over one that is still being filled.
 */
#include "audio/interrupted_files.h"

#include <glog/logging.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

namespace audio::interrupted_files {

namespace {

// More temporary files than one export of every track of a large song writes at once.
constexpr int kSlots = 256;
constexpr std::size_t kMaxPathBytes = 4096;

enum SlotState : int { kFree, kBusy, kHeld };

// Fixed storage read by the signal handler, which may neither allocate nor lock.
struct Slot {
  std::atomic<int> state{kFree};
  char path[kMaxPathBytes];
};

std::array<Slot, kSlots> slots;

void removeAllAndEnd(int signal) {
  for (Slot& slot : slots) {
    if (slot.state.load() == kHeld) unlink(slot.path);
  }
  // The signal is blocked while its handler runs, so the raised one is delivered on return and
  // meets the default action.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void add(const std::string& path) {
  // The terminating null needs a byte too, so the longest path that fits has 4095.
  if (path.size() >= kMaxPathBytes) {
    LOG(WARNING) << "Temporary file not removed on interrupt, its path is too long: " << path;
    return;
  }
  for (Slot& slot : slots) {
    int expected = kFree;
    if (slot.state.compare_exchange_strong(expected, kBusy)) {
      std::memcpy(slot.path, path.c_str(), path.size() + 1);
      slot.state.store(kHeld);
      return;
    }
  }
  LOG(WARNING) << "Temporary file not removed on interrupt, too many at once: " << path;
}

void remove(const std::string& path) {
  for (Slot& slot : slots) {
    int expected = kHeld;
    // One call frees one slot: a path added twice must be removed twice.
    if (slot.state.load() == kHeld && path == slot.path &&
        slot.state.compare_exchange_strong(expected, kBusy)) {
      slot.path[0] = '\0';
      slot.state.store(kFree);
      return;
    }
  }
}

void installHandlers() {
  struct sigaction action {};
  action.sa_handler = removeAllAndEnd;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace audio::interrupted_files
