/*
 * Keeps one process-wide optional set of roots behind a mutex; each override object swaps its own
 * in and puts the displaced one back on destruction.
 */
#include "util/path_root_override.h"

#include <mutex>
#include <utility>

namespace cantiva {

namespace {

std::mutex& RootsMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<PathRoots>& InstalledRoots() {
  static std::optional<PathRoots> roots;
  return roots;
}

}  // namespace

ScopedPathRootOverride::ScopedPathRootOverride(PathRoots roots) {
  std::lock_guard lock(RootsMutex());
  previous_ = std::exchange(InstalledRoots(), std::move(roots));
}

ScopedPathRootOverride::~ScopedPathRootOverride() {
  std::lock_guard lock(RootsMutex());
  InstalledRoots() = std::move(previous_);
}

// Returns a copy made under the lock, so the caller's result stays valid after the override ends.
std::optional<PathRoots> ScopedPathRootOverride::Active() {
  std::lock_guard lock(RootsMutex());
  return InstalledRoots();
}

}  // namespace cantiva
