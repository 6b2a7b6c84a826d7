#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace privileged_runner {

// How long one step may take before the caller gives up on it: the system's credentials
// prompt stays open at most this long.
inline constexpr int kStepTimeoutMs = 30000;
// The exit status of a step that succeeded; anything else is a failure, a refusal included.
inline constexpr int kStepSucceeded = 0;

// Answers the exit status of one step.
using StepAnswer = std::function<void(int status)>;

// Removes and moves files where the program's own rights may not reach, asking the system for
// more rights where it has to. Paths are handed over as values, never as part of script or
// shell text. Neither call blocks: the step runs on a worker thread and |answer| runs later on
// the thread of |context| (queued), never when |context| is gone by then. User-interface
// thread only.
class PrivilegedMover {
 public:
  virtual ~PrivilegedMover() = default;

  // Removes |target|, a file or a whole folder (a link is removed, never followed).
  virtual void Remove(const QString& target, QObject* context, StepAnswer answer) = 0;
  // Moves |source| to |target|, creating the folder that holds |target|; an existing target
  // makes it fail.
  virtual void Move(const QString& source, const QString& target, QObject* context,
                    StepAnswer answer) = 0;
};

// The mover of the platform the program was built for.
std::unique_ptr<PrivilegedMover> MakePlatformMover();

// The folder plug-in hosts read VST3 bundles from, as this platform has it: the system's
// folder on macOS; elsewhere a "vst3" folder of the program's own data location, since what
// the program installs there holds no plug-in binary a host could load. The environment
// variable CANTIVA_VST3_FOLDER, when set and not empty, replaces it (tests, trials).
QString Vst3Folder();

}  // namespace privileged_runner
