// The editor program started with a crash report waiting, the way a user starts it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include "app_launcher.h"

namespace cantiva::test {
namespace {

constexpr char kDumpId[] = "a1b2c3";

TEST(HomeLaunchTest, ARememberedConsentUploadsTheWaitingReportWithoutAsking) {
  const std::unique_ptr<AppSandbox> sandbox = AppSandbox::Create();
  ASSERT_NE(sandbox, nullptr);
  ASSERT_TRUE(QDir().mkpath(sandbox->DumpFolder()));
  QFile dump(QDir(sandbox->DumpFolder()).filePath(QString(kDumpId) + ".dmp"));
  ASSERT_TRUE(dump.open(QIODevice::WriteOnly));
  dump.write("minidump");
  dump.close();
  {
    QSettings settings(QDir(sandbox->DataFolder()).filePath("Config/setting.ini"),
                       QSettings::IniFormat);
    settings.setValue("crash_with_log/cl_latest_crash_dump_id", kDumpId);
    settings.setValue("crash_with_log/cl_is_nr_show_upload_crash_tips", true);
  }
  AppProcess program;
  program.Start(CantivaProgram(), {}, sandbox->Environment());
  // The report is sent without an answer from anyone: no consent dialog holds it back. The
  // service's acceptance is what makes the program report the crash event.
  EXPECT_TRUE(WaitUntil([&] { return !sandbox->SinkEvents("crash_event").isEmpty(); }))
      << program.err().toStdString();
  EXPECT_TRUE(program.running());
  EXPECT_EQ(sandbox->Setting("crash_with_log", "cl_latest_crash_dump_id").toString(), "");
  const QList<QJsonObject> crashes = sandbox->SinkEvents("crash_event");
  ASSERT_FALSE(crashes.isEmpty());
  EXPECT_EQ(crashes[0].value("properties").toObject().value("dump_id").toString(), kDumpId);
  program.Kill();
}

}  // namespace
}  // namespace cantiva::test
