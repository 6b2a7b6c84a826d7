#pragma once

#include <chrono>

namespace audio {

// How long a connection to the plug-in link may take to send its first frame header before it
// is closed. The plug-in speaks as soon as it connects; a few seconds leave room for a
// workstation that is busy loading a project.
inline constexpr std::chrono::milliseconds kHandshakeWait{3000};

// The wait in force: kHandshakeWait unless a test has changed it.
std::chrono::milliseconds handshakeWait();

// Changes the wait while it lives (tests), so that a silent connection is closed in moments, or
// never within a test, whichever the test needs. Read by the listening thread at each accept.
class ScopedHandshakeWait {
 public:
  explicit ScopedHandshakeWait(std::chrono::milliseconds wait);
  ~ScopedHandshakeWait();
  ScopedHandshakeWait(const ScopedHandshakeWait&) = delete;
  ScopedHandshakeWait& operator=(const ScopedHandshakeWait&) = delete;

 private:
  std::chrono::milliseconds previous_;
};

}  // namespace audio
