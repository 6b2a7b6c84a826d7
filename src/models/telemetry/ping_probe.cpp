/*
 * Extracts the host from an endpoint and captures what the system's ping prints for it.
 */
#include "models/telemetry/ping_probe.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace cantiva {

namespace {

constexpr char kPingCommand[] = "ping";

}  // namespace

QString EndpointHost(const QString& endpoint) {
  // The leading slashes make QUrl read "localhost:50051" as host and port; without them
  // "localhost" would be taken as the scheme.
  const QString host = QUrl("//" + endpoint).host();
  return host.startsWith('-') ? QString() : host;
}

QString PingOutput(const QString& host, std::chrono::milliseconds timeout) {
  const QString program = QStandardPaths::findExecutable(kPingCommand);
  if (program.isEmpty() || host.isEmpty()) return QString();
  QProcess ping;
  ping.setProcessChannelMode(QProcess::MergedChannels);
  ping.start(program, {host}, QIODevice::ReadWrite);
  if (!ping.waitForStarted()) return QString();
  // Given no count, ping on macOS runs until stopped, so the kill is an ordinary end and the
  // output so far is kept.
  if (!ping.waitForFinished(static_cast<int>(timeout.count()))) {
    ping.kill();
    ping.waitForFinished();
  }
  return QString::fromUtf8(ping.readAll());
}

}  // namespace cantiva
