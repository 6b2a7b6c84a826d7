#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "privileged_runner/privileged_mover.h"

class QTemporaryDir;

namespace cantiva {

class UiTimer;

// One installation of the carried plug-in bridge package, after the user agreed to it. The
// package is copied and unpacked into a fresh private folder of the work folder, the installed
// bundle is removed when there is one, the new bundle is moved in its place, and only then is
// the package kept as the work folder's "cantiva_bridge.zip", the mark of what was installed
// last: a failed installation is offered again at the next start. The removal and the move run
// through the platform's mover without blocking; each may take up to
// privileged_runner::kStepTimeoutMs on the user-interface clock before it counts as failed.
// Every failure ends the installation with a log line at most. The installer belongs to
// |owner| and deletes itself when it ends. User-interface thread only.
class PluginBridgeInstaller : public QObject {
  Q_OBJECT

 public:
  static constexpr char kKeptPackageName[] = "cantiva_bridge.zip";

  // The kept package in the work folder.
  static QString KeptPackagePath();
  static void Start(QObject* owner);

 private:
  explicit PluginBridgeInstaller(QObject* owner);
  ~PluginBridgeInstaller() override;

  void Run();
  // Copies and unpacks the package; false (logged) when that failed.
  bool UnpackCarriedPackage();
  void RemoveInstalled();
  void MoveUnpacked();
  void KeepPackage();
  // Runs one step of the mover; |then| learns whether it succeeded in time.
  using MoverStep =
      std::function<void(privileged_runner::PrivilegedMover&, privileged_runner::StepAnswer)>;
  void Await(const MoverStep& step, std::function<void(bool succeeded)> then);
  void Settle(bool succeeded);
  void Finish();

  std::shared_ptr<privileged_runner::PrivilegedMover> mover_;
  QString installed_bundle_;
  std::unique_ptr<QTemporaryDir> private_folder_;
  QString package_copy_;
  QString unpacked_bundle_;
  UiTimer* step_bound_;
  // What follows the step being waited for; empty while none is.
  std::function<void(bool)> pending_;
};

}  // namespace cantiva
