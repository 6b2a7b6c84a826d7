#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <memory>
#include <string>

#include "synth_server.h"

namespace cantiva::test {

// The local synthesis service in this process on a free loopback port; it stops when the
// pointer dies. Null (with a test failure added) when it cannot start.
std::unique_ptr<synth::SynthServer> StartLocalSynthService();

// Path of the cantiva-synth-service program of this build.
QString LocalSynthServiceProgram();

// The local synthesis service as a child process (cantiva-synth-service) on a free port.
class LocalSynthServiceProcess {
 public:
  // Starts the program with `args` and waits for its "listening on" line; null (with a test
  // failure added) when it does not come.
  static std::unique_ptr<LocalSynthServiceProcess> Start(const QStringList& args = {});
  ~LocalSynthServiceProcess();

  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

  // Asks the program to stop (SIGTERM), waits for it and returns all it printed. Idempotent.
  QByteArray Stop();
  int exit_code() const { return process_.exitCode(); }

 private:
  LocalSynthServiceProcess() = default;

  QProcess process_;
  QByteArray output_;
  int port_ = 0;
};

}  // namespace cantiva::test
