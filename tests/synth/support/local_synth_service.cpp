/*
 * Gives tests a synthesis service to call, either as a server object inside the test process or as
 * a child program. Both are asked for port 0, which lets the system pick a free one, and both
 * answer a failed start with a test failure and a null pointer. The child's port is read from its
 * printed output, which is gathered in one buffer from start to stop.
 */
#include "local_synth_service.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QRegularExpression>

namespace cantiva::test {
namespace {

// Sanitizer builds start slowly on a loaded machine whose disk cache is cold.
constexpr int kStartTimeoutMs = 60000;
// Stop may wait this long twice, once after terminate and again after kill, so it can block for
// about ten seconds.
constexpr int kStopTimeoutMs = 5000;

}  // namespace

QString LocalSynthServiceProgram() { return QStringLiteral(CANTIVA_SYNTH_SERVICE_PATH); }

std::unique_ptr<synth::SynthServer> StartLocalSynthService() {
  std::string error;
  auto server = synth::SynthServer::Start(0, &error);
  if (!server) ADD_FAILURE() << "local synthesis service: " << error;
  return server;
}

std::unique_ptr<LocalSynthServiceProcess> LocalSynthServiceProcess::Start(const QStringList& args) {
  std::unique_ptr<LocalSynthServiceProcess> service(new LocalSynthServiceProcess());
  QProcess& process = service->process_;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(LocalSynthServiceProgram(), QStringList{"--port=0"} + args);
  const QRegularExpression listening("listening on 127\\.0\\.0\\.1:(\\d+)");
  const QDeadlineTimer deadline(kStartTimeoutMs);
  // A program that exits early ends the loop at once instead of using up the whole minute.
  while (!deadline.hasExpired() && process.state() != QProcess::NotRunning) {
    process.waitForReadyRead(100);
    service->output_ += process.readAll();
    const auto match = listening.match(QString::fromUtf8(service->output_));
    if (match.hasMatch()) {
      service->port_ = match.captured(1).toInt();
      return service;
    }
  }
  // Stop returns the output so far, so the failure message shows what the program printed before
  // it gave up.
  ADD_FAILURE() << "cantiva-synth-service did not start: " << service->Stop().toStdString();
  return nullptr;
}

LocalSynthServiceProcess::~LocalSynthServiceProcess() { Stop(); }

QByteArray LocalSynthServiceProcess::Stop() {
  if (process_.state() != QProcess::NotRunning) {
    process_.terminate();
    if (!process_.waitForFinished(kStopTimeoutMs)) {
      process_.kill();
      process_.waitForFinished(kStopTimeoutMs);
    }
  }
  // Picks up what was printed after the last read. A second call finds nothing new and returns the
  // same bytes.
  output_ += process_.readAll();
  return output_;
}

}  // namespace cantiva::test
