#if !defined(__APPLE__)

#include <QDebug>

#include "self_update/request_check.h"
#include "self_update/self_update.h"

namespace self_update {

namespace {

// Where the program cannot swap its own files, the update is checked and reported only:
// nothing that came with it is ever started.
class StandInInstaller : public Installer {
 public:
  InstallOutcome Install(const InstallRequest& request) override {
    const QString problem = CheckRequest(request);
    const QString report =
        problem.isEmpty()
            ? QStringLiteral("update unpacked to \"%1\"; install it by hand into \"%2\"")
                  .arg(request.update_folder + "/" + request.bundle_name, request.install_folder)
            : QStringLiteral("update not installed: %1").arg(problem);
    qInfo().noquote() << "self update:" << report;
    return {InstallOutcome::Kind::kReportOnly, report};
  }
};

}  // namespace

std::unique_ptr<Installer> MakePlatformInstaller() { return std::make_unique<StandInInstaller>(); }

}  // namespace self_update

#endif
