// The editor program started the way a user starts it, in a sandbox of its own.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <ostream>

#include "app_launcher.h"

namespace cantiva::test {
namespace {

constexpr char kRefusal[] = "warn! warn! warn! ---------cantiva is running--------------";

class ShellLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sandbox_ = AppSandbox::Create();
    ASSERT_NE(sandbox_, nullptr);
  }

  // Runs "cantiva --screenshot" to its end, with the temporary folder of its own sandbox or
  // the one given; the exit status.
  int RunToScreenshot(AppSandbox& sandbox, const QString& folder,
                      const QString& shared_tmp = QString()) {
    AppProcess program;
    program.Start(CantivaProgram(), {"--screenshot", folder}, sandbox.Environment(shared_tmp));
    EXPECT_TRUE(program.WaitForExit());
    last_err_ = program.err();
    return program.exit_code();
  }

  std::unique_ptr<AppSandbox> sandbox_;
  QTemporaryDir shots_;
  QByteArray last_err_;
};

TEST_F(ShellLaunchTest, ScreenshotOfTheHomeWindowThenACleanExit) {
  ASSERT_EQ(RunToScreenshot(*sandbox_, shots_.path()), 0) << last_err_.toStdString();
  EXPECT_FALSE(last_err_.contains("LeakSanitizer")) << last_err_.toStdString();
  const QImage shot(QDir(shots_.path()).filePath("home.png"));
  ASSERT_EQ(shot.size(), QSize(890, 532));
  QSet<QRgb> colours;
  for (int y = 0; y < shot.height(); y += 7) {
    for (int x = 0; x < shot.width(); x += 7) colours.insert(shot.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 2);
}

TEST_F(ShellLaunchTest, ScreenshotOfTheEditorWindowOnANewWorkBesideTheHomeWindow) {
  ASSERT_EQ(RunToScreenshot(*sandbox_, shots_.path()), 0) << last_err_.toStdString();
  EXPECT_FALSE(last_err_.contains("LeakSanitizer")) << last_err_.toStdString();
  const QImage shot(QDir(shots_.path()).filePath("editor.png"));
  ASSERT_FALSE(shot.isNull());
  QSet<QRgb> colours;
  for (int y = 0; y < shot.height(); y += 7) {
    for (int x = 0; x < shot.width(); x += 7) colours.insert(shot.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 2);
}

TEST_F(ShellLaunchTest, TheScreenshotRunLeavesThroughTheEditorsExitSequence) {
  ASSERT_EQ(RunToScreenshot(*sandbox_, shots_.path()), 0) << last_err_.toStdString();
  QStringList events;
  for (const QJsonObject& record : sandbox_->SinkRecords()) {
    events.append(record.value("event").toString());
  }
  ASSERT_GE(events.size(), 2);
  EXPECT_EQ(events.mid(events.size() - 2), QStringList({"exit_create", "exit_cantiva"}));
  EXPECT_NE(sandbox_->Setting("preferences", "preferences_geometry_1_2_1_4").toString(), "empty");
}

TEST_F(ShellLaunchTest, QuitAtHomeLeavesCleanlyOnceTheHomeWindowShows) {
  const auto now = [] {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  AppProcess program;
  const long long started = now();
  program.Start(CantivaProgram(), {"--quit-at-home"}, sandbox_->Environment());
  ASSERT_TRUE(program.WaitForExit());
  const long long ended = now();
  EXPECT_EQ(program.exit_code(), 0) << program.err().toStdString();
  // The moment it reports lies on this clock, between the start and the exit.
  const QRegularExpressionMatch shown =
      QRegularExpression("^home window shown at (\\d+) ns\n$").match(program.out());
  ASSERT_TRUE(shown.hasMatch()) << program.out().toStdString();
  EXPECT_GT(shown.captured(1).toLongLong(), started);
  EXPECT_LT(shown.captured(1).toLongLong(), ended);
  QStringList events;
  for (const QJsonObject& record : sandbox_->SinkRecords()) {
    events.append(record.value("event").toString());
  }
  // No editor was opened on the way out.
  EXPECT_FALSE(events.contains("exit_create")) << events.join(", ").toStdString();
}

TEST_F(ShellLaunchTest, TheDebugSwitchKeepsTheProgramsOwnLinesWithoutLoopingBack) {
  AppProcess program;
  QProcessEnvironment environment = sandbox_->Environment();
  environment.insert("CANTIVA_DEBUG_LOG", "1");
  program.Start(CantivaProgram(), {"--screenshot", shots_.path()}, environment);
  ASSERT_TRUE(program.WaitForExit());
  EXPECT_EQ(program.exit_code(), 0);
  // A line of the default category written after the handler was installed.
  EXPECT_TRUE(program.err().contains("sensor center exit flush result: "))
      << program.err().toStdString();
}

TEST_F(ShellLaunchTest, FirstStartReportsTheInstallationAndTheLaunchUnderTheDeviceId) {
  ASSERT_EQ(RunToScreenshot(*sandbox_, shots_.path()), 0) << last_err_.toStdString();
  const QList<QJsonObject> first = sandbox_->SinkRecords();
  const QString device_id = sandbox_->Setting("app_setting", "app_setting_unique_code").toString();
  EXPECT_TRUE(QRegularExpression("^\\{[0-9a-f-]{36}\\}$").match(device_id).hasMatch());
  ASSERT_GE(first.size(), 3);
  EXPECT_EQ(first[0].value("event").toString(), "AppInstall");
  EXPECT_EQ(first[1].value("event").toString(), "launch_cantiva");
  EXPECT_EQ(first.back().value("event").toString(), "exit_cantiva");
  for (const QJsonObject& record : first) {
    const QJsonObject properties = record.value("properties").toObject();
    EXPECT_EQ(record.value("distinct_id").toString(), device_id);
    EXPECT_EQ(properties.value("version_name").toString(), "1.2.2");
    EXPECT_EQ(properties.value("version_code").toInt(), 40);
    EXPECT_EQ(properties.value("platform").toString(), "macos");
  }
  const QJsonObject launch = first[1].value("properties").toObject();
  EXPECT_TRUE(launch.value("is_first_time").toBool(false));
  EXPECT_TRUE(launch.value("is_successful").toBool(false));
  EXPECT_EQ(launch.value("which_failed_reason").toString("absent"), "");
  EXPECT_TRUE(first.back().value("properties").toObject().contains("using_time"));
  EXPECT_EQ(sandbox_->Setting("app_setting", "app_setting_is_first_start").toString(), "false");

  ASSERT_EQ(RunToScreenshot(*sandbox_, shots_.path()), 0) << last_err_.toStdString();
  EXPECT_EQ(sandbox_->SinkEvents("AppInstall").size(), 1);
  const QList<QJsonObject> launches = sandbox_->SinkEvents("launch_cantiva");
  ASSERT_EQ(launches.size(), 2);
  EXPECT_FALSE(launches[1].value("properties").toObject().value("is_first_time").toBool(true));
  EXPECT_EQ(launches[1].value("distinct_id").toString(), device_id);
}

TEST_F(ShellLaunchTest, OneInstanceAtATimePerTemporaryFolder) {
  AppProcess first;
  first.Start(CantivaProgram(), {}, sandbox_->Environment());
  ASSERT_TRUE(WaitUntil([&] { return !sandbox_->SinkEvents("launch_cantiva").isEmpty(); }))
      << first.err().toStdString();

  // Another user sharing the temporary folder, where the lock lives; then the same with the
  // lock file's time an hour back: its owner still runs, so it is not stale.
  const auto second_user = AppSandbox::Create();
  ASSERT_NE(second_user, nullptr);
  const QString lock_path = QDir(sandbox_->tmp()).filePath("cantiva.lock");
  for (const bool aged : {false, true}) {
    if (aged) {
      QFile lock(lock_path);
      ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
      ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                   QFileDevice::FileModificationTime));
    }
    AppProcess second;
    second.Start(CantivaProgram(), {}, second_user->Environment(sandbox_->tmp()));
    ASSERT_TRUE(second.WaitForExit());
    EXPECT_EQ(second.exit_code(), 0);
    const QByteArray err = second.err();
    EXPECT_TRUE(err.contains("LOG_CAT_APP")) << err.toStdString();
    EXPECT_TRUE(err.contains(kRefusal)) << err.toStdString();
    EXPECT_TRUE(first.running());
  }
  // Asked for screenshots, the refused start fails and says why.
  QTemporaryDir refused_shots;
  EXPECT_NE(RunToScreenshot(*second_user, refused_shots.path(), sandbox_->tmp()), 0);
  EXPECT_TRUE(last_err_.contains("another instance of the program is running"))
      << last_err_.toStdString();
  EXPECT_TRUE(QDir(refused_shots.path()).isEmpty());
  EXPECT_TRUE(second_user->SinkRecords().isEmpty());
  EXPECT_EQ(sandbox_->SinkEvents("launch_cantiva").size(), 1);

  // A user with a temporary folder of its own starts beside it.
  const auto third_user = AppSandbox::Create();
  ASSERT_NE(third_user, nullptr);
  AppProcess third;
  third.Start(CantivaProgram(), {}, third_user->Environment());
  EXPECT_TRUE(WaitUntil([&] { return !third_user->SinkEvents("launch_cantiva").isEmpty(); }));

  // A killed instance leaves its lock file behind; the next start takes it over.
  ::kill(static_cast<pid_t>(first.pid()), SIGKILL);
  ASSERT_TRUE(first.WaitForExit());
  EXPECT_TRUE(QFile::exists(lock_path));
  EXPECT_EQ(RunToScreenshot(*sandbox_, shots_.path()), 0) << last_err_.toStdString();
  EXPECT_EQ(sandbox_->SinkEvents("launch_cantiva").size(), 2);
}

TEST_F(ShellLaunchTest, ACrashLeavesADumpWhoseIdTheNextStartStores) {
  AppProcess child;
  QProcessEnvironment environment = sandbox_->Environment();
  // The address sanitizer keeps its own fault handler off, so that the program's handler
  // writes the dump (a process that dies by a signal runs no leak check anyway).
  environment.insert("ASAN_OPTIONS", "handle_segv=0:handle_abort=0");
  child.Start(CANTIVA_CRASH_CHILD_PATH, {}, environment);
  ASSERT_TRUE(child.WaitForExit());
  ASSERT_TRUE(child.crashed()) << child.err().toStdString();
  EXPECT_EQ(child.signal_number(), SIGSEGV);
  const QStringList dumps = QDir(sandbox_->DumpFolder()).entryList({"*.dmp"}, QDir::Files);
  ASSERT_EQ(dumps.size(), 1) << child.err().toStdString();
  const QString dump_id = QFileInfo(dumps[0]).completeBaseName();

  ASSERT_EQ(RunToScreenshot(*sandbox_, shots_.path()), 0) << last_err_.toStdString();
  EXPECT_EQ(sandbox_->Setting("crash_with_log", "cl_latest_crash_dump_id").toString(), dump_id);
  EXPECT_EQ(sandbox_->Setting("crash_with_log", "cl_latest_crash_work_id").toInt(), 7);
  EXPECT_FALSE(QFile::exists(QDir(sandbox_->DumpFolder()).filePath("crash_marker")));
}

// How a run ended (kill -9 as the out-of-memory killer does, SIGTERM as a desktop logout
// does) after one case of editing and saving, and whether the next start offers its backup.
struct EndedRun {
  const char* name;
  const char* edits;
  int signal_number;
  bool offered;
};

void PrintTo(const EndedRun& run, std::ostream* out) { *out << run.name; }

class RestoreOfferTest : public ShellLaunchTest, public ::testing::WithParamInterface<EndedRun> {};

TEST_P(RestoreOfferTest, TheNextStartOffersOnlyEditsThatWereNeverSaved) {
  const EndedRun& run = GetParam();
  AppProcess child;
  const QString project = QDir(sandbox_->tmp()).filePath("song.mela3");
  child.Start(CANTIVA_RESTORE_CHILD_PATH, {run.edits, project}, sandbox_->Environment());
  QRegularExpressionMatch ready;
  ASSERT_TRUE(WaitUntil([&] {
    ready = QRegularExpression("^ready (\\d+)\n").match(child.out());
    return ready.hasMatch() || !child.running();
  })) << child.err().toStdString();
  ASSERT_TRUE(ready.hasMatch()) << child.err().toStdString();
  const QString marker = QDir(sandbox_->DumpFolder()).filePath("run_marker");
  ASSERT_TRUE(QFile::exists(marker));

  ::kill(static_cast<pid_t>(child.pid()), run.signal_number);
  ASSERT_TRUE(child.WaitForExit());
  if (run.signal_number == SIGTERM) {
    // A logout leaves through the exit sequence.
    EXPECT_EQ(child.exit_code(), 0) << child.err().toStdString();
    EXPECT_FALSE(QFile::exists(marker));
  } else {
    EXPECT_TRUE(QFile::exists(marker));
  }

  // The next start decides once the home window has asked for updates, which under load can
  // come after a screenshot run would have ended; this one runs until it has decided.
  AppProcess next;
  next.Start(CantivaProgram(), {}, sandbox_->Environment());
  const QRegularExpression decided("恢复工程检测：(\\d+)，(true|false)");
  QRegularExpressionMatch decision;
  ASSERT_TRUE(WaitUntil([&] {
    decision = decided.match(QString::fromUtf8(next.err()));
    return decision.hasMatch() || !next.running();
  }));
  ::kill(static_cast<pid_t>(next.pid()), SIGTERM);
  ASSERT_TRUE(next.WaitForExit());
  ASSERT_TRUE(decision.hasMatch()) << next.err().toStdString();
  EXPECT_EQ(decision.captured(0), run.offered
                                      ? QString("恢复工程检测：%1，true").arg(ready.captured(1))
                                      : QString("恢复工程检测：0，false"));
}

INSTANTIATE_TEST_SUITE_P(
    EndedRuns, RestoreOfferTest,
    ::testing::Values(EndedRun{"SavedAfterTheLastBackupThenKilled", "saved", SIGKILL, false},
                      EndedRun{"EditedAfterTheLastSaveThenKilled", "saved-then-edited", SIGKILL,
                               true},
                      EndedRun{"NeverSavedThenKilled", "edited", SIGKILL, true},
                      EndedRun{"UntouchedThenKilled", "untouched", SIGKILL, false},
                      EndedRun{"LogoutWithUnsavedEdits", "saved-then-edited", SIGTERM, true},
                      EndedRun{"LogoutWithEverythingSaved", "saved", SIGTERM, false}),
    [](const ::testing::TestParamInfo<EndedRun>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cantiva::test
