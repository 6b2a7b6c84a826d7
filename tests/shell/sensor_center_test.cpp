/*
 * Tests the analytics centre from outside, through the settings it reads and the HTTP requests
 * that reach a local sink. The host comes from an environment variable, which belongs to the whole
 * process, so tests that set it also unset it. Sending the exit event may put a task on the global
 * thread pool, so a test waits for the pool before it inspects the sink.
 */
#include "models/telemetry/sensor_center.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThreadPool>

#include "models/local/setting_keys.h"
#include "shell_fixtures.h"

namespace cantiva {
namespace {

class DisabledSensorCenterTest : public test::WithSettingsStore {};

TEST_F(DisabledSensorCenterTest, SendsNothingAndCompletesTheExitHandshakeAtOnce) {
  const auto sink = test::LocalAppService::Start(QJsonObject());
  ASSERT_NE(sink, nullptr);
  qputenv("CANTIVA_ANALYTICS_HOST", sink->base_url().toUtf8());
  // Written explicitly, since an earlier test may have left the value true in the settings file.
  ModelProvider::instance()->LocalReqPutData(settings::kGroupCrashWithLog,
                                             settings::kNeedSensorFlush, false);
  SensorCenter center;
  EXPECT_FALSE(center.enabled());
  center.Init();
  EXPECT_EQ(center.getDeviceId(), "");
  center.SendLaunchEvent(true, QString(), true);
  center.SendChangeTool("音符", "画笔");
  QSignalSpy exited(&center, &SensorCenter::ExitSensorSuccess);
  center.SendExitAppEvent();
  // The signal has arrived without the event loop running, so the disabled centre emits it before
  // SendExitAppEvent returns. A caller that waits for it before quitting would otherwise hang.
  EXPECT_EQ(exited.count(), 1);
  // Gives a wrongly started task time to reach the sink, so that the empty list means something.
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_TRUE(sink->RequestsTo("/sa").isEmpty());
  qunsetenv("CANTIVA_ANALYTICS_HOST");
}

// The settings file outlives a test: the centre is switched on explicitly.
class EnabledSensorCenterTest : public test::WithSettingsStore {
 protected:
  void SetUp() override {
    WithSettingsStore::SetUp();
    ModelProvider::instance()->LocalReqPutData(settings::kGroupCrashWithLog,
                                               settings::kNeedSensorFlush, true);
  }
};

TEST_F(EnabledSensorCenterTest, TheDeviceIdIsMadeOnceAsABracedUuidAndKept) {
  SensorCenter center;
  center.Init();
  const QString id = center.getDeviceId();
  EXPECT_TRUE(
      QRegularExpression("^\\{[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}\\}$").match(id).hasMatch())
      << id.toStdString();
  // A second object shares nothing with the first but the stored settings, so an equal id must
  // have come from there.
  SensorCenter again;
  again.Init();
  EXPECT_EQ(again.getDeviceId(), id);
  EXPECT_EQ(ModelProvider::instance()->LocalReqGetQStrData(
                settings::kGroupAppSetting, settings::kAppSettingUniqueCode, QString()),
            id);
}

// An enabled centre of its own posting to a loopback sink; the exit task runs on the pool.
class SensorCenterExitTest : public EnabledSensorCenterTest {
 protected:
  void SetUp() override {
    EnabledSensorCenterTest::SetUp();
    sink_ = test::LocalAppService::Start(QJsonObject());
    ASSERT_NE(sink_, nullptr);
    // The host is set before Init(), and center_ was already constructed together with the
    // fixture.
    qputenv("CANTIVA_ANALYTICS_HOST", sink_->base_url().toUtf8());
    center_.Init();
  }
  void TearDown() override {
    // Later tests in this process would otherwise inherit the address of a sink that is gone.
    qunsetenv("CANTIVA_ANALYTICS_HOST");
    EnabledSensorCenterTest::TearDown();
  }

  // The "exit_cantiva" records at the sink once the exit task has finished.
  QList<QJsonObject> ExitEvents() {
    center_.SendExitAppEvent();
    QThreadPool::globalInstance()->waitForDone();
    QList<QJsonObject> found;
    for (const QByteArray& line : sink_->AnalyticsLines().split('\n')) {
      // A line that isn't JSON, such as the empty one after a final line break, parses to an empty
      // object and fails the name check.
      const QJsonObject record = QJsonDocument::fromJson(line).object();
      if (record.value("event").toString() == "exit_cantiva") found.append(record);
    }
    return found;
  }

  std::unique_ptr<test::LocalAppService> sink_;
  SensorCenter center_;
};

TEST_F(SensorCenterExitTest, ReportsTheSecondsSinceTheStartTimeItWasHanded) {
  constexpr int kRunSeconds = 90;
  // The start lies 90 seconds back, so using_time must be at least 90. The upper bound of 150
  // leaves a slow machine a minute of slack.
  center_.setAppStartTime(QDateTime::currentDateTime().addSecs(-kRunSeconds));
  const QList<QJsonObject> exits = ExitEvents();
  ASSERT_EQ(exits.size(), 1);
  const double using_time = exits[0].value("properties").toObject().value("using_time").toDouble();
  EXPECT_GE(using_time, kRunSeconds);
  EXPECT_LT(using_time, kRunSeconds + 60);
}

TEST_F(SensorCenterExitTest, ANullStartTimeReportsZeroSeconds) {
  center_.setAppStartTime(QDateTime());
  const QList<QJsonObject> exits = ExitEvents();
  ASSERT_EQ(exits.size(), 1);
  // The fallback -1 tells a missing property from a reported zero.
  EXPECT_EQ(exits[0].value("properties").toObject().value("using_time").toDouble(-1), 0.0);
}

TEST_F(SensorCenterExitTest, ACentreHandedNoStartTimeSendsNoExitEvent) {
  // Never calling setAppStartTime differs from handing over a null time: the former sends no
  // event, the latter sends one with 0 seconds.
  EXPECT_TRUE(ExitEvents().isEmpty());
}

TEST(SensorCenterTest, ServerUrlTakesTheHostFromTheEnvironment) {
  // The trailing slash must not double up: the expected address has a single slash before "sa".
  qputenv("CANTIVA_ANALYTICS_HOST", "http://127.0.0.1:9/");
  EXPECT_EQ(SensorCenter::ServerUrl(), "http://127.0.0.1:9/sa?project=cantiva_production");
  qunsetenv("CANTIVA_ANALYTICS_HOST");
  // With the variable unset the address falls back to a built-in https host, with the same path
  // and project.
  EXPECT_TRUE(SensorCenter::ServerUrl().endsWith("/sa?project=cantiva_production"));
  EXPECT_TRUE(SensorCenter::ServerUrl().startsWith("https://"));
}

}  // namespace
}  // namespace cantiva
