/*
 * Removes and moves files on macOS with administrator rights by running short AppleScripts through
 * osascript. MacMover only packs the paths into a step for RunOnWorker(); RunScript() then blocks
 * that worker thread until the script ends or its time is up.
 */
#if defined(__APPLE__)

#include <QProcess>
#include <QStringList>

#include "privileged_runner/privileged_mover.h"
#include "privileged_runner/worker_step.h"

namespace privileged_runner {

namespace {

constexpr char kScriptRunner[] = "/usr/bin/osascript";
constexpr int kStepFailed = 1;
// The scripts read the paths from their arguments; the shell sees them only quoted.
const QStringList kRemoveScript = {
    "on run argv",
    "do shell script \"rm -rf \" & quoted form of (item 1 of argv) with administrator privileges",
    "end run"};
// Item 1 is the source and item 2 the target, so Move() must pass them in that order.
const QStringList kMoveScript = {
    "on run argv",
    "do shell script \"mv \" & quoted form of (item 1 of argv) & \" \" & quoted form of "
    "(item 2 of argv) with administrator privileges",
    "end run"};

int RunScript(const QStringList& lines, const QStringList& paths) {
  QStringList arguments;
  for (const QString& line : lines) arguments << "-e" << line;
  // Ends the options, so that the paths reach the script as argv.
  arguments << "--" << paths;
  QProcess process;
  process.start(kScriptRunner, arguments, QIODevice::ReadWrite);
  // Also false when the process could not start. After the kill, the second wait lets it end
  // before the QProcess is destroyed.
  if (!process.waitForFinished(kStepTimeoutMs)) {
    process.kill();
    process.waitForFinished();
    return kStepFailed;
  }
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : kStepFailed;
}

// The system asks the user for an administrator's credentials while a script runs.
class MacMover : public PrivilegedMover {
 public:
  void Remove(const QString& target, QObject* context, StepAnswer answer) override {
    // Captured by value, because the step runs after this call has returned.
    RunOnWorker([target] { return RunScript(kRemoveScript, {target}); }, context,
                std::move(answer));
  }
  void Move(const QString& source, const QString& target, QObject* context,
            StepAnswer answer) override {
    RunOnWorker(
        [source, target] {
          return RunScript(kMoveScript, {source, target});
        },
        context, std::move(answer));
  }
};

}  // namespace

std::unique_ptr<PrivilegedMover> MakePlatformMover() { return std::make_unique<MacMover>(); }

}  // namespace privileged_runner

#endif
