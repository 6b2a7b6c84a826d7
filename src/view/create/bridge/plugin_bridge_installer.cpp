/*
 * Runs one installation as a chain of steps: copy and unpack, remove the old bundle if there is
 * one, move the new one in, keep the package. The two steps of the mover go through Await, which
 * stores what comes next, and Settle, which runs it once on the answer or the time limit,
 * whichever is first. Every path through the chain ends in Finish.
 */
#include "view/create/bridge/plugin_bridge_installer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "models/util/model_log.h"
#include "util/path_utils.h"
#include "view/common/clock/ui_clock.h"
#include "view/common/clock/ui_timer.h"
#include "view/create/bridge/bridge_package_unpacker.h"
#include "view/create/bridge/plugin_bridge_setup.h"

namespace cantiva {

namespace {

constexpr char kPrivateFolderTemplate[] = "bridge-XXXXXX";
constexpr char kUnpackedFolder[] = "unpacked";
// A file copied out of Qt's resources comes out read-only, so the copy is given write permission
// explicitly.
constexpr QFile::Permissions kCopyPermissions = QFile::ReadOwner | QFile::WriteOwner;

bool IsPresent(const QString& path) {
  const QFileInfo info(path);
  // exists() follows links and is false for one whose target is gone; the second test finds such a
  // link too.
  return info.exists() || info.isSymLink();
}

}  // namespace

QString PluginBridgeInstaller::KeptPackagePath() {
  return QDir(PathUtils::GetVstFilePath()).filePath(kKeptPackageName);
}

void PluginBridgeInstaller::Start(QObject* owner) { (new PluginBridgeInstaller(owner))->Run(); }

PluginBridgeInstaller::PluginBridgeInstaller(QObject* owner)
    : QObject(owner),
      mover_(PluginBridgeSetup::instance()->mover),
      installed_bundle_(PluginBridgeSetup::instance()->installed_bundle),
      step_bound_(UiClock::instance()->CreateTimer(this)) {
  step_bound_->setSingleShot(true);
  connect(step_bound_, &UiTimer::timeout, this, [this] { Settle(false); });
}

// Defined here because the header only declares QTemporaryDir, and destroying the unique_ptr needs
// the complete type.
PluginBridgeInstaller::~PluginBridgeInstaller() = default;

void PluginBridgeInstaller::Run() {
  // The old mark goes first: until the new bundle is in place nothing counts as installed.
  if (IsPresent(KeptPackagePath())) QFile::remove(KeptPackagePath());
  if (!UnpackCarriedPackage()) {
    Finish();
    return;
  }
  if (IsPresent(installed_bundle_)) {
    RemoveInstalled();
  } else {
    MoveUnpacked();
  }
}

bool PluginBridgeInstaller::UnpackCarriedPackage() {
  // QTemporaryDir deletes its folder when destroyed, so whatever a failed installation left in it
  // goes with the installer. What is to last must be moved out before that.
  private_folder_ = std::make_unique<QTemporaryDir>(
      QDir(PathUtils::GetVstFilePath()).filePath(kPrivateFolderTemplate));
  const QDir folder(private_folder_->path());
  package_copy_ = folder.filePath(kKeptPackageName);
  if (!private_folder_->isValid() ||
      !QFile::copy(PluginBridgeSetup::instance()->carried_package, package_copy_) ||
      !QFile::setPermissions(package_copy_, kCopyPermissions)) {
    MODEL_LOG(ERROR, LOG_CAT_CREATE) << "Copy vst temp file error";
    return false;
  }
  const QString unpacked = folder.filePath(kUnpackedFolder);
  if (!folder.mkdir(kUnpackedFolder) ||
      !UnpackBridgePackage(package_copy_, unpacked,
                           QString::fromLatin1(PluginBridgeSetup::kBundleName) + '/')) {
    MODEL_LOG(ERROR, LOG_CAT_CREATE) << "Unzip file error";
    return false;
  }
  unpacked_bundle_ = QDir(unpacked).filePath(PluginBridgeSetup::kBundleName);
  MODEL_LOG(INFO, LOG_CAT_CREATE) << "Unzip file path: " << unpacked_bundle_.toStdString();
  return true;
}

void PluginBridgeInstaller::RemoveInstalled() {
  const QString target = installed_bundle_;
  Await(
      [this, target](privileged_runner::PrivilegedMover& mover,
                     privileged_runner::StepAnswer answer) {
        mover.Remove(target, this, std::move(answer));
      },
      [this](bool removed) {
        // A refused or failed removal leaves the old bundle where it is.
        if (removed) {
          MoveUnpacked();
        } else {
          Finish();
        }
      });
}

void PluginBridgeInstaller::MoveUnpacked() {
  MODEL_LOG(INFO, LOG_CAT_CREATE) << "File delete successfully.";
  const QString source = unpacked_bundle_;
  const QString target = installed_bundle_;
  Await(
      [this, source, target](privileged_runner::PrivilegedMover& mover,
                             privileged_runner::StepAnswer answer) {
        mover.Move(source, target, this, std::move(answer));
      },
      [this](bool moved) {
        if (moved) {
          MODEL_LOG(INFO, LOG_CAT_CREATE) << "File moved successfully.";
          KeepPackage();
        } else {
          MODEL_LOG(INFO, LOG_CAT_CREATE) << "Failed to move file.";
        }
        Finish();
      });
}

void PluginBridgeInstaller::KeepPackage() {
  const QString kept = KeptPackagePath();
  // QFile::rename does not overwrite, so a file in the way has to go first. The rename also takes
  // the copy out of the private folder before that folder is deleted. If it fails, no mark remains
  // and the next check offers the installation again.
  if (IsPresent(kept)) QFile::remove(kept);
  if (!QFile::rename(package_copy_, kept)) {
    MODEL_LOG(ERROR, LOG_CAT_CREATE) << "Copy vst temp file error";
  }
}

void PluginBridgeInstaller::Await(const MoverStep& step, std::function<void(bool)> then) {
  // Stored and timed before the step starts, so that an answer given while step() is still running
  // already finds its continuation.
  pending_ = std::move(then);
  step_bound_->start(privileged_runner::kStepTimeoutMs);
  step(*mover_, [this](int status) { Settle(status == privileged_runner::kStepSucceeded); });
}

void PluginBridgeInstaller::Settle(bool succeeded) {
  // A step that ran out of time ended the installation; its late answer changes nothing.
  if (!pending_) return;
  step_bound_->stop();
  std::function<void(bool)> then = std::move(pending_);
  // Cleared before the call, because the continuation may itself call Await: after a removal,
  // MoveUnpacked stores the next one, which clearing afterwards would wipe out. The explicit null
  // is needed since a moved-from std::function has no specified state.
  pending_ = nullptr;
  then(succeeded);
}

// The continuations that end here still run inside this object's own methods, so deletion waits
// for the event loop.
void PluginBridgeInstaller::Finish() { deleteLater(); }

}  // namespace cantiva
