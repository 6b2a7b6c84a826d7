#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <memory>

#include "local_app_service.h"

namespace cantiva::test {

// Generous limit for facts a launched program is waited on for.
inline constexpr int kLaunchFactTimeoutMs = 60000;

// Waits (running the event loop) until |fact| holds; false when |timeout_ms| passes first.
bool WaitUntil(const std::function<bool()>& fact, int timeout_ms = kLaunchFactTimeoutMs);

// One user of the program: fresh HOME, TMPDIR and XDG folders (0700) and, unless told
// otherwise, the local synthesis service and the application service with its analytics
// sink on free loopback ports. The program runs offscreen on the virtual output device.
class AppSandbox {
 public:
  static std::unique_ptr<AppSandbox> Create();
  ~AppSandbox();

  // The environment of a program run for this user. |shared_tmp|, when not empty, replaces
  // TMPDIR (where the single-instance lock lives).
  QProcessEnvironment Environment(const QString& shared_tmp = QString()) const;

  QString tmp() const { return root_.filePath("tmp"); }
  // The program's own data folder (settings, crash dumps, analytics staging).
  QString DataFolder() const;
  QString DumpFolder() const;
  QVariant Setting(const QString& group, const QString& key) const;
  // The records that reached the analytics sink, in arrival order.
  QList<QJsonObject> SinkRecords() const;
  // Those of one event.
  QList<QJsonObject> SinkEvents(const QString& event) const;

 private:
  AppSandbox() = default;

  QTemporaryDir root_;
  std::unique_ptr<LocalAppService> app_service_;
  QProcess synth_service_;
  QString synth_address_;
};

// The program (or another program of the build) run in a sandbox; killed by its pid when
// the object dies while it still runs.
class AppProcess {
 public:
  AppProcess();
  ~AppProcess();

  void Start(const QString& program, const QStringList& arguments,
             const QProcessEnvironment& environment);
  // False when it has not ended within the limit.
  bool WaitForExit(int timeout_ms = kLaunchFactTimeoutMs);
  bool running() const { return process_.state() != QProcess::NotRunning; }
  qint64 pid() const { return process_.processId(); }
  // Exit code, or -1 after a crash or a kill.
  int exit_code() const;
  bool crashed() const { return process_.exitStatus() == QProcess::CrashExit; }
  // The signal that ended a crashed program.
  int signal_number() const { return crashed() ? process_.exitCode() : 0; }
  QByteArray out();
  QByteArray err();
  void Kill();

 private:
  QProcess process_;
  QByteArray out_;
  QByteArray err_;
};

// The editor program of this build.
QString CantivaProgram();

}  // namespace cantiva::test
