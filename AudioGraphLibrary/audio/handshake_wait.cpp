/*
 * Keeps the handshake wait as one process-wide atomic count of milliseconds.
 */
#include "audio/handshake_wait.h"

#include <atomic>

namespace audio {

namespace {
std::atomic<std::chrono::milliseconds::rep> waitMs{kHandshakeWait.count()};
}

std::chrono::milliseconds handshakeWait() { return std::chrono::milliseconds(waitMs.load()); }

ScopedHandshakeWait::ScopedHandshakeWait(std::chrono::milliseconds wait)
    : previous_(handshakeWait()) {
  waitMs.store(wait.count());
}

// Puts back the value found at construction, so nested scopes must end in reverse order.
ScopedHandshakeWait::~ScopedHandshakeWait() { waitMs.store(previous_.count()); }

}  // namespace audio
