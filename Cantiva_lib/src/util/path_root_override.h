#pragma once

#include <QString>
#include <optional>

namespace cantiva {

// The two folders from which PathUtils derives every location of the application.
struct PathRoots {
  // Stands for the platform's application data location.
  QString data_location;
  // Stands for the folder of the executable, where the "portable" marker is looked for;
  // empty keeps the real one.
  QString application_dir;
};

// Test-only: while alive, PathUtils takes its roots from |roots| instead of the platform,
// so settings and folders land in a temporary folder of the test. The destructor restores
// what was in force before, so overrides nest. Safe to read from any thread while alive.
class ScopedPathRootOverride {
 public:
  explicit ScopedPathRootOverride(PathRoots roots);
  ~ScopedPathRootOverride();

  ScopedPathRootOverride(const ScopedPathRootOverride&) = delete;
  ScopedPathRootOverride& operator=(const ScopedPathRootOverride&) = delete;

  // The roots installed by the innermost live override, if any.
  static std::optional<PathRoots> Active();

 private:
  std::optional<PathRoots> previous_;
};

}  // namespace cantiva
