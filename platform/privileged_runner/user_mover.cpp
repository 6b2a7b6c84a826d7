#if !defined(__APPLE__)

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "privileged_runner/privileged_mover.h"
#include "privileged_runner/worker_step.h"

namespace privileged_runner {

namespace {

constexpr int kStepFailed = 1;

int RemoveAsUser(const QString& target) {
  const QFileInfo info(target);
  if (!info.exists() && !info.isSymLink()) return kStepSucceeded;
  const bool removed =
      info.isDir() && !info.isSymLink() ? QDir(target).removeRecursively() : QFile::remove(target);
  return removed ? kStepSucceeded : kStepFailed;
}

int MoveAsUser(const QString& source, const QString& target) {
  const QFileInfo target_info(target);
  if (target_info.exists() || target_info.isSymLink()) return kStepFailed;
  if (!QDir().mkpath(target_info.absolutePath())) return kStepFailed;
  return QDir().rename(source, target) ? kStepSucceeded : kStepFailed;
}

// Here the installed bundle lies in the program's own data location, so the user's own rights
// are enough: both steps run as the user, on a worker thread all the same.
class UserMover : public PrivilegedMover {
 public:
  void Remove(const QString& target, QObject* context, StepAnswer answer) override {
    RunOnWorker([target] { return RemoveAsUser(target); }, context, std::move(answer));
  }
  void Move(const QString& source, const QString& target, QObject* context,
            StepAnswer answer) override {
    RunOnWorker([source, target] { return MoveAsUser(source, target); }, context,
                std::move(answer));
  }
};

}  // namespace

std::unique_ptr<PrivilegedMover> MakePlatformMover() { return std::make_unique<UserMover>(); }

}  // namespace privileged_runner

#endif
