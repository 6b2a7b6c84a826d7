#pragma once

#include <QString>

namespace cantiva {

// A folder a dialog remembers in the local settings group "preferences": the user's desktop
// folder until one is stored, and again when the stored one no longer exists.
class RememberedFolder {
 public:
  explicit RememberedFolder(const char* key) : key_(key) {}

  QString Load() const;
  void Store(const QString& folder) const;

  static QString DesktopFolder();

 private:
  const char* key_;
};

}  // namespace cantiva
