/*
 * Installs an unpacked update on macOS through a shell script built into the program. Install
 * checks the request, copies the script from the Qt resources into the update folder, makes it
 * executable and starts it as a separate process that can outlive the program. Each failed step is
 * logged and returned as kFailed; kStarted says only that the script was launched, not that the
 * swap succeeded.
 */
#if defined(__APPLE__)

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>

#include "self_update/request_check.h"
#include "self_update/self_update.h"

namespace self_update {

namespace {

// The script compiled into the program; nothing downloaded is ever started.
constexpr char kScriptResource[] = ":/shell/update_mac_shell";
constexpr char kScriptName[] = "update_mac.sh";

InstallOutcome Failed(const QString& why) {
  qWarning().noquote() << "self update:" << why;
  return {InstallOutcome::Kind::kFailed, why};
}

class MacInstaller : public Installer {
 public:
  InstallOutcome Install(const InstallRequest& request) override {
    if (const QString problem = CheckRequest(request); !problem.isEmpty()) return Failed(problem);
    const QString script = QDir(request.update_folder).filePath(kScriptName);
    // QFile::copy does not overwrite, so a script left by an earlier attempt has to go first.
    if (QFile::exists(script) && !QFile::remove(script)) {
      return Failed("cannot remove the old script " + script);
    }
    if (!QFile::copy(kScriptResource, script)) return Failed("cannot write " + script);
    if (QProcess::execute("chmod", {"a+x", script}) != 0) {
      return Failed("cannot make " + script + " executable");
    }
    const QStringList arguments{request.install_folder, request.app_name, request.update_folder,
                                request.bundle_name};
    if (!QProcess::startDetached(script, arguments)) return Failed("cannot start " + script);
    return {InstallOutcome::Kind::kStarted, "update script started"};
  }
};

}  // namespace

std::unique_ptr<Installer> MakePlatformInstaller() { return std::make_unique<MacInstaller>(); }

}  // namespace self_update

#endif
