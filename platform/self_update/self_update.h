#pragma once

#include <QString>
#include <memory>

namespace self_update {

// What the installer is asked to do: replace |app_name| inside |install_folder| by the
// unpacked |bundle_name| inside |update_folder|, then open it again.
struct InstallRequest {
  QString install_folder;
  QString app_name;
  QString update_folder;
  QString bundle_name;
};

struct InstallOutcome {
  enum class Kind {
    // The swap runs in its own process; the program is to quit now.
    kStarted,
    // The swap could not be started; the program keeps running.
    kFailed,
    // This platform has no way to swap; the request was checked and reported only.
    kReportOnly,
  };
  Kind kind;
  // One line that says what was done or why not.
  QString report;
  // kFailed: what the user is told when the cause is worth more than a generic failure, in
  // the program's own words; empty otherwise.
  QString user_text{};
};

// Hands a verified, unpacked update to the platform. Implementations never run anything
// but their own built-in script.
class Installer {
 public:
  virtual ~Installer() = default;
  virtual InstallOutcome Install(const InstallRequest& request) = 0;
};

// The installer of the platform the program was built for.
std::unique_ptr<Installer> MakePlatformInstaller();

}  // namespace self_update
