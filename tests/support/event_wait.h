#pragma once

#include <functional>

namespace cantiva::test {

// Serves this thread's events, and deferred deletions, until `done` holds; false when it does
// not within `timeout_ms`.
bool ServeEventsUntil(const std::function<bool()>& done, int timeout_ms);

}  // namespace cantiva::test
