/*
 * Runs a program as a separate process against private folders and local services.
 * AppSandbox::Create makes the folders and starts both services, Environment turns them into
 * variables, and AppProcess runs a program with that environment. Afterwards a test reads the
 * results back through the sandbox, from the settings file and the analytics sink, or from the
 * process's output and exit code. The sandbox has to outlive the processes started in it, since
 * its destructor stops the services and removes the folders.
 */
#include "app_launcher.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>

namespace cantiva::test {

namespace {

constexpr int kPollMs = 20;
constexpr int kStopTimeoutMs = 10000;
constexpr char kOrganisation[] = "Orvane";
constexpr char kApplication[] = "Cantiva3";

void MakePrivateFolder(const QString& path) {
  QDir().mkpath(path);
  // Owner-only access is what the XDG specification demands of the runtime folder; the other
  // folders get the same.
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Starts the synthesis service on a free port; its "listening on" line gives the address.
QString StartSynthService(QProcess* process) {
  // Merging the channels lets the address be found whether the service prints it to standard
  // output or standard error.
  process->setProcessChannelMode(QProcess::MergedChannels);
  process->start(CANTIVA_SYNTH_SERVICE_PATH, {"--port=0"});
  const QRegularExpression listening("listening on (127\\.0\\.0\\.1:\\d+)");
  QByteArray output;
  const QDeadlineTimer deadline(kLaunchFactTimeoutMs);
  // A service that exits early ends the wait at once; the empty result then makes Create return
  // null.
  while (!deadline.hasExpired() && process->state() != QProcess::NotRunning) {
    process->waitForReadyRead(100);
    output += process->readAll();
    const auto match = listening.match(QString::fromUtf8(output));
    if (match.hasMatch()) return match.captured(1);
  }
  return QString();
}

}  // namespace

bool WaitUntil(const std::function<bool()>& fact, int timeout_ms) {
  const QDeadlineTimer deadline(timeout_ms);
  // The fact is tested before the deadline, so one that already holds succeeds even with a timeout
  // of 0.
  while (!fact()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, kPollMs);
    QThread::msleep(kPollMs);
  }
  return true;
}

QString CantivaProgram() { return QStringLiteral(CANTIVA_PROGRAM_PATH); }

std::unique_ptr<AppSandbox> AppSandbox::Create() {
  // The constructor is private, so std::make_unique cannot be used. On each early null return
  // below, the destructor stops whatever had started.
  std::unique_ptr<AppSandbox> sandbox(new AppSandbox());
  if (!sandbox->root_.isValid()) return nullptr;
  for (const char* folder : {"tmp", "home", "config", "data", "cache", "runtime"}) {
    MakePrivateFolder(sandbox->root_.filePath(folder));
  }
  sandbox->app_service_ = LocalAppService::Start(QJsonObject());
  if (!sandbox->app_service_) return nullptr;
  sandbox->synth_address_ = StartSynthService(&sandbox->synth_service_);
  if (sandbox->synth_address_.isEmpty()) return nullptr;
  return sandbox;
}

AppSandbox::~AppSandbox() {
  // The service gets ten seconds to end by itself before it is killed. The last wait collects a
  // killed process before its QProcess member is destroyed.
  if (synth_service_.state() != QProcess::NotRunning) {
    synth_service_.terminate();
    if (!synth_service_.waitForFinished(kStopTimeoutMs)) synth_service_.kill();
    synth_service_.waitForFinished(kStopTimeoutMs);
  }
}

QProcessEnvironment AppSandbox::Environment(const QString& shared_tmp) const {
  // Inherited variables such as PATH are kept, while the inserts below replace any inherited value
  // of the same name.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("TMPDIR", shared_tmp.isEmpty() ? tmp() : shared_tmp);
  environment.insert("HOME", root_.filePath("home"));
  environment.insert("XDG_CONFIG_HOME", root_.filePath("config"));
  environment.insert("XDG_DATA_HOME", root_.filePath("data"));
  environment.insert("XDG_CACHE_HOME", root_.filePath("cache"));
  environment.insert("XDG_RUNTIME_DIR", root_.filePath("runtime"));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("CANTIVA_VIRTUAL_AUDIO", "1");
  environment.insert("CANTIVA_VIRTUAL_MIDI", "1");
  environment.insert("CANTIVA_SYNTH_SERVICE_ENDPOINT", synth_address_);
  environment.insert("CANTIVA_APP_SERVICE_BASE_URL", app_service_->base_url());
  environment.insert("CANTIVA_ANALYTICS_HOST", app_service_->base_url());
  return environment;
}

QString AppSandbox::DataFolder() const {
  // This path must stay under the folder that Environment passes as XDG_DATA_HOME, or the readers
  // below look in the wrong place.
  return root_.filePath(QString("data/%1/%2").arg(kOrganisation, kApplication));
}

QString AppSandbox::DumpFolder() const { return QDir(DataFolder()).filePath("mac"); }

QVariant AppSandbox::Setting(const QString& group, const QString& key) const {
  const QSettings settings(QDir(DataFolder()).filePath("Config/setting.ini"), QSettings::IniFormat);
  return settings.value(group + "/" + key);
}

QList<QJsonObject> AppSandbox::SinkRecords() const {
  QList<QJsonObject> records;
  for (const QByteArray& line : app_service_->AnalyticsLines().split('\n')) {
    // Text that ends in a newline splits into an empty last piece, which is skipped. A non-blank
    // line that is not a JSON object still adds an empty record.
    if (!line.trimmed().isEmpty()) records.append(QJsonDocument::fromJson(line).object());
  }
  return records;
}

QList<QJsonObject> AppSandbox::SinkEvents(const QString& event) const {
  QList<QJsonObject> events;
  for (const QJsonObject& record : SinkRecords()) {
    if (record.value("event").toString() == event) events.append(record);
  }
  return events;
}

AppProcess::AppProcess() = default;

AppProcess::~AppProcess() { Kill(); }

void AppProcess::Start(const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment) {
  process_.setProcessEnvironment(environment);
  process_.start(program, arguments);
  process_.waitForStarted(kLaunchFactTimeoutMs);
}

bool AppProcess::WaitForExit(int timeout_ms) {
  // QProcess::waitForFinished returns false for a process that has already ended, so that case is
  // answered first.
  if (!running()) return true;
  return process_.waitForFinished(timeout_ms);
}

int AppProcess::exit_code() const {
  if (running() || process_.exitStatus() == QProcess::CrashExit) return -1;
  return process_.exitCode();
}

QByteArray AppProcess::out() {
  // Reading drains the QProcess buffer, so the text is gathered in a member and each call returns
  // everything since the start.
  out_ += process_.readAllStandardOutput();
  return out_;
}

QByteArray AppProcess::err() {
  err_ += process_.readAllStandardError();
  return err_;
}

void AppProcess::Kill() {
  if (!running()) return;
  process_.kill();
  process_.waitForFinished(kStopTimeoutMs);
}

}  // namespace cantiva::test
