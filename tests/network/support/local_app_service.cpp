/*
 * Runs the application service as a child process and exchanges data with it through files in one
 * temporary folder: the configuration goes in, the request and analytics records come back. Start
 * writes the configuration before it launches the child, then takes the port for base_url from the
 * child's output. Script edits the stored configuration and hands it to Configure, which rewrites
 * the file; the record readers open their files afresh at each call. The RSA key pair at the end
 * is independent of the service.
 */
#include "local_app_service.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

namespace cantiva::test {
namespace {

// Sanitizer builds start slowly on a loaded machine whose disk cache is cold.
constexpr int kStartTimeoutMs = 60000;
constexpr int kStopTimeoutMs = 5000;

bool RunOpenssl(const QStringList& arguments) {
  QProcess openssl;
  openssl.start("openssl", arguments);
  return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit &&
         openssl.exitCode() == 0;
}

}  // namespace

std::unique_ptr<LocalAppService> LocalAppService::Start(const QJsonObject& config) {
  std::unique_ptr<LocalAppService> service(new LocalAppService());
  service->Configure(config);
  QProcess& process = service->process_;
  // Merged, so the failure message below also carries what the child wrote to its error stream.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(CANTIVA_APP_SERVICE_PATH,
                {"--port=0", "--config=" + service->dir_.filePath("config.json"),
                 "--record=" + service->dir_.filePath("record.jsonl"),
                 "--analytics-record=" + service->dir_.filePath("analytics.txt")});
  const QRegularExpression listening("listening on 127\\.0\\.0\\.1:(\\d+)");
  QByteArray output;
  const QDeadlineTimer deadline(kStartTimeoutMs);
  while (!deadline.hasExpired() && process.state() != QProcess::NotRunning) {
    process.waitForReadyRead(100);
    // One read may end in the middle of the line, so the match runs over everything collected so
    // far.
    output += process.readAll();
    const auto match = listening.match(QString::fromUtf8(output));
    if (match.hasMatch()) {
      service->port_ = match.captured(1).toInt();
      return service;
    }
  }
  ADD_FAILURE() << "cantiva-app-service did not start: " << output.toStdString();
  // Dropping |service| here runs its destructor, which stops a child that is still running.
  return nullptr;
}

LocalAppService::~LocalAppService() { Stop(); }

// Asks first and kills only after 5 s without an exit. A second call finds the process not running
// and returns at once.
void LocalAppService::Stop() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  if (!process_.waitForFinished(kStopTimeoutMs)) {
    process_.kill();
    process_.waitForFinished(kStopTimeoutMs);
  }
}

QString LocalAppService::base_url() const { return QString("http://127.0.0.1:%1").arg(port_); }

void LocalAppService::Configure(const QJsonObject& config) {
  config_ = config;
  QFile file(dir_.filePath("config.json"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(QJsonDocument(config).toJson());
}

void LocalAppService::Script(const QString& path_prefix, const QJsonObject& script) {
  QJsonObject config = config_;
  // Scripts set earlier for other prefixes stay; the same prefix is replaced.
  QJsonObject scripts = config.value("script").toObject();
  scripts.insert(path_prefix, script);
  config.insert("script", scripts);
  Configure(config);
}

QJsonArray LocalAppService::Requests() const {
  QFile file(dir_.filePath("record.jsonl"));
  QJsonArray requests;
  if (!file.open(QIODevice::ReadOnly)) return requests;
  for (const QByteArray& line : file.readAll().split('\n')) {
    // "a\nb\n" splits into three pieces, the last one empty.
    if (!line.trimmed().isEmpty()) requests.append(QJsonDocument::fromJson(line).object());
  }
  return requests;
}

QJsonArray LocalAppService::RequestsTo(const QString& path_prefix) const {
  QJsonArray matching;
  for (const QJsonValue& request : Requests()) {
    // A plain text prefix: "/a" also matches "/ab".
    if (request.toObject().value("path").toString().startsWith(path_prefix)) {
      matching.append(request);
    }
  }
  return matching;
}

QByteArray LocalAppService::AnalyticsLines() const {
  QFile file(dir_.filePath("analytics.txt"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const TestKeyPair& GenerateTestKeyPair() {
  static QTemporaryDir dir;
  // Made once per process; later calls return the same two paths.
  static const TestKeyPair pair = [] {
    TestKeyPair made{dir.filePath("signing.pem"), dir.filePath("signing.pub.pem")};
    EXPECT_TRUE(RunOpenssl({"genrsa", "-traditional", "-out", made.private_key_file, "2048"}));
    EXPECT_TRUE(
        RunOpenssl({"rsa", "-in", made.private_key_file, "-pubout", "-out", made.public_key_file}));
    return made;
  }();
  return pair;
}

}  // namespace cantiva::test
