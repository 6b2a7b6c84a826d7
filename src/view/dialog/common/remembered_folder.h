#pragma once

#include <QString>

namespace cantiva {

// A folder a dialog remembers in the local settings group "preferences": the default folder
// until one is stored, and again when the stored one no longer exists.
class RememberedFolder {
 public:
  explicit RememberedFolder(const char* key) : key_(key) {}

  QString Load() const;
  void Store(const QString& folder) const;

  // The user's documents folder, or the home folder where there is none: a folder that
  // exists, so that no dialog proposes a missing one and no export has to create it.
  static QString DefaultFolder();

 private:
  const char* key_;
};

}  // namespace cantiva
