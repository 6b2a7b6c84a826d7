#pragma once

#include <QApplication>
#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <memory>

#include "view/shell/termination_signal.h"

namespace cantiva {

// The program's version text; builds whose version contains "internal" may run side by side.
inline constexpr char kAppVersion[] = "1.2.2";
inline constexpr char kSingleInstanceLockName[] = "cantiva.lock";
inline constexpr char kCrashDumpFolder[] = "mac";

// Whether a start with |version| continues while another instance holds the lock.
bool VersionAllowsParallelInstances(const QString& version);

// The application object and the start-up chain: single-instance lock, the hub's three
// start stages (settings and network, rendering, the rest), logging, the shared single
// instances, a blank work, and the home page.
class CantivaApplication : public QApplication {
  Q_OBJECT

 public:
  CantivaApplication(int& argc, char** argv);
  ~CantivaApplication() override;

  // First stage; false when another instance holds the lock and |version| is not internal.
  bool InitCantiva(int argc, char** argv, const QString& version = kAppVersion);
  void InitBase();
  void InitFlow();
  // Deletes the three licence and read-me texts from the application's folder.
  void RemoveInvalidTruck();

  // End the event loop after releasing the providers, the toast and the audio engine:
  // with 0, or (after the launch analytics event, flushed at once) with 1. The windows
  // beneath the shell ask for them through ProgramExit, which the application object installs.
  static void ExitApp();
  static void ExitAppWithError(bool is_successful, const QString& reason);
  // SIGTERM: the exit sequence, keeping unsaved edits offered to the next start.
  static void LeaveOnTermination();

  // Null until the home page has been shown.
  const QDateTime& get_app_start_time() const { return start_time_; }

  // The crash handler's callback: in the crashed process, leaves the dump id and the front
  // work id in the crash marker beside the dump. Async-signal-safe.
  static bool MinidumpCallbackForMac(const char* dump_dir, const char* dump_id, void* context,
                                     bool succeeded);

 public slots:
  void StartInitGrpc() const;
  void StartInitBase();

 protected:
  bool event(QEvent* event) override;

 private:
  static void ReleaseAndExit(int status);
  // A project the system asks to open (file-open event or command line) goes to the home
  // window, which opens it once the start-up sign-in allows.
  static void OpenProgramWorkPath(const QString& path);

  QDateTime start_time_;
  int argc_ = 0;
  char** argv_ = nullptr;
  // Held for the whole life of the process.
  std::unique_ptr<QLockFile> lock_file_;
  std::unique_ptr<TerminationSignal> termination_;
};

}  // namespace cantiva
