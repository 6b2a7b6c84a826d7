/*
 * Runs the tests of a program one at a time, each in a child process with its own pair of local
 * services. The parent asks the program for its test names, and for each name starts the app
 * service and then the synth service, reading from their logs the addresses they listen on. These
 * addresses reach the child through environment variables. The world folder and the log folder are
 * shared by the whole run, while the services live as long as one test. A failed test is noted and
 * the run goes on.
 */
#include "world_services.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "local_world.h"

namespace cantiva::test {

namespace {

// Bounds the wait for a service's address and also the listing of the tests.
constexpr int kStartTimeoutMs = 60000;
// Applied twice in Stop, after terminate() and after kill().
constexpr int kStopTimeoutMs = 10000;
constexpr int kPollMs = 50;
constexpr char kAppServiceLog[] = "app_service.log";
constexpr char kSynthServiceLog[] = "synth_service.log";
// A test of a whole first session may take minutes in a sanitizer build.
constexpr int kTestTimeoutMs = 280000;

// Starts a service writing its output to |log| and answers the loopback address its
// "listening on" line gives; empty when it does not start.
QString StartService(QProcess* process, const QString& program, const QStringList& arguments,
                     const QString& log) {
  // The address is read back from this log, so a line left by an earlier service must not be found
  // in it.
  QFile::remove(log);
  // The line is then found whether the service writes it to its output or its error stream.
  process->setProcessChannelMode(QProcess::MergedChannels);
  process->setStandardOutputFile(log);
  process->start(program, arguments);
  const QRegularExpression listening("listening on (127\\.0\\.0\\.1:\\d+)");
  const QDeadlineTimer deadline(kStartTimeoutMs);
  // start() returns before the process runs, but its state has already left NotRunning. A process
  // that fails or exits ends the loop early.
  while (!deadline.hasExpired() && process->state() != QProcess::NotRunning) {
    QFile output(log);
    if (output.open(QIODevice::ReadOnly)) {
      const auto match = listening.match(QString::fromUtf8(output.readAll()));
      if (match.hasMatch()) return match.captured(1);
    }
    // Serves as the pause between polls, and also updates the process state, as no event loop runs
    // here.
    process->waitForFinished(kPollMs);
  }
  // After a timeout the process may still be running; the destructor of WorldServices stops it.
  return QString();
}

// Asks the process to end, then kills it when it has not done so in time.
void Stop(QProcess* process) {
  if (process->state() == QProcess::NotRunning) return;
  process->terminate();
  if (!process->waitForFinished(kStopTimeoutMs)) process->kill();
  process->waitForFinished(kStopTimeoutMs);
}

// The names "Suite.Test" that |arguments| select, as the test program lists them.
std::optional<QStringList> SelectedTests(const QString& program, const QStringList& arguments) {
  QProcess lister;
  lister.start(program, QStringList(arguments) << "--gtest_list_tests");
  // A failed listing is kept apart from a selection without tests, which gives an empty list.
  if (!lister.waitForFinished(kStartTimeoutMs) || lister.exitCode() != 0) return std::nullopt;
  QStringList names;
  QString suite;
  for (const QString& line : QString::fromUtf8(lister.readAllStandardOutput()).split('\n')) {
    // Suites stand unindented with their dot, tests indented below: "ValueLawTest." and "
    // MapsPower" give "ValueLawTest.MapsPower". What follows a # is a parameter note.
    const QString name = line.section('#', 0, 0).trimmed();
    if (name.isEmpty()) continue;
    if (!line.startsWith(' ')) {
      suite = name;
    } else {
      names.append(suite + name);
    }
  }
  return names;
}

// The end of a service's log, for a failed test's report.
void PrintLogTail(const QString& log) {
  constexpr qint64 kTailBytes = 4000;
  QFile file(log);
  if (!file.open(QIODevice::ReadOnly)) return;
  // A log of 10000 bytes is read from byte 6000, one shorter than the tail from its start.
  file.seek(std::max<qint64>(0, file.size() - kTailBytes));
  std::fprintf(stderr, "--- end of %s ---\n%s\n", qPrintable(log), file.readAll().constData());
}

// One test in a child against services of its own; true when it passed.
bool RunOne(const QString& program, const QStringList& arguments, const QString& test,
            const QString& world_dir, const QString& log_dir) {
  // Local to this call, so the services outlast the child and stop on every return path.
  WorldServices services;
  QString error;
  if (!services.Start(world_dir, log_dir, &error)) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(test), qPrintable(error));
    return false;
  }
  QProcessEnvironment environment = services.ProgramEnvironment();
  environment.insert(kWorldDirVariable, world_dir);
  QProcess child;
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  // Appended last because GoogleTest keeps the last value of a repeated flag, so this replaces a
  // filter in the arguments.
  child.start(program, QStringList(arguments) << "--gtest_filter=" + test);
  bool passed = child.waitForFinished(kTestTimeoutMs);
  if (!passed) {
    std::fprintf(stderr, "%s did not finish in time\n", qPrintable(test));
    child.kill();
    child.waitForFinished(kStopTimeoutMs);
  }
  // The exit code means nothing after a crash, so the exit status is checked first.
  passed = passed && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
  if (!passed) {
    for (const char* log : {kAppServiceLog, kSynthServiceLog}) {
      PrintLogTail(QDir(log_dir).filePath(log));
    }
  }
  return passed;
}

}  // namespace

WorldServices::~WorldServices() {
  // Does nothing for a service that never ran, so a Start that gave up halfway is cleaned up here
  // as well.
  Stop(&app_service_);
  Stop(&synth_service_);
}

bool WorldServices::Start(const QString& world_dir, const QString& log_dir, QString* error) {
  const std::optional<local_world::LocalWorldPaths> world =
      local_world::EnsureLocalWorld(world_dir, error);
  if (!world) return false;
  // Port 0 lets the system pick a free port, which is why the address has to be read from the log.
  app_service_url_ = StartService(&app_service_, CANTIVA_APP_SERVICE_PATH,
                                  {"--port=0", "--config=" + world->app_service_config},
                                  QDir(log_dir).filePath(kAppServiceLog));
  if (app_service_url_.isEmpty()) {
    *error = "cantiva-app-service did not start";
    return false;
  }
  // Only the app service's address becomes a URL; the synth service's stays host and port.
  app_service_url_.prepend("http://");
  synth_address_ = StartService(&synth_service_, CANTIVA_SYNTH_SERVICE_PATH,
                                {"--port=0", "--singers-from=" + world->app_service_config},
                                QDir(log_dir).filePath(kSynthServiceLog));
  if (synth_address_.isEmpty()) {
    *error = "cantiva-synth-service did not start";
    return false;
  }
  return true;
}

// Call it after Start has succeeded, since the addresses are empty before that.
QProcessEnvironment WorldServices::ProgramEnvironment() const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("CANTIVA_VIRTUAL_AUDIO", "1");
  environment.insert("CANTIVA_VIRTUAL_MIDI", "1");
  environment.insert("CANTIVA_SYNTH_SERVICE_ENDPOINT", synth_address_);
  environment.insert("CANTIVA_APP_SERVICE_BASE_URL", app_service_url_);
  environment.insert("CANTIVA_OPEN_API_BASE_URL", app_service_url_);
  environment.insert("CANTIVA_ANALYTICS_HOST", app_service_url_);
  return environment;
}

int RunEachTestAgainstFreshServices(const QString& program, const QStringList& arguments) {
  const std::optional<QStringList> tests = SelectedTests(program, arguments);
  if (!tests) {
    std::fprintf(stderr, "cannot list the tests of %s\n", qPrintable(program));
    return 1;
  }
  // One world for the whole run, made where scripts/run.sh makes it for this (private) user.
  const QString world_dir = local_world::DefaultLocalWorldDir();
  // Each test overwrites the logs of the one before, so RunOne prints their ends as soon as a test
  // fails.
  const QString log_dir = QDir::temp().filePath("newcomer-services");
  QDir().mkpath(log_dir);
  QStringList failed;
  for (const QString& test : *tests) {
    if (!RunOne(program, arguments, test, world_dir, log_dir)) failed.append(test);
  }
  for (const QString& test : failed) std::fprintf(stderr, "FAILED: %s\n", qPrintable(test));
  return failed.isEmpty() ? 0 : 1;
}

}  // namespace cantiva::test
