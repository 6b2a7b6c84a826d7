/*
 * Drives the analytics SDK from staging a record to sending it. Init takes a staging path, a
 * server address and a distinct id; Track then puts records in the staging file, and Flush posts
 * them and empties the file when the server accepts. The tests read the file back through a
 * StagingFile of their own, or look at what a local server received. Sdk is called through static
 * functions, so its state would outlast a test if the fixture did not shut it down.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QTcpServer>
#include <QTemporaryDir>

#include "analytics/sdk.h"
#include "analytics/staging_file.h"
#include "local_app_service.h"

namespace sensors_analytics {
namespace {

// Splitting "a\nb\n" gives three pieces, the last one empty; empty pieces are removed so that the
// size of the list is the number of records.
QByteArrayList Lines(const QByteArray& text) {
  QByteArrayList lines = text.split('\n');
  lines.removeAll(QByteArray());
  return lines;
}

// A loopback address where nothing listens.
QString ClosedAddress() {
  // The server goes out of scope on return and closes its port, so the address holds a port that
  // was free a moment ago and a connection to it is refused.
  QTcpServer server;
  server.listen(QHostAddress::LocalHost);
  return QString("http://127.0.0.1:%1/sa").arg(server.serverPort());
}

class AnalyticsKitTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  void TearDown() override { Sdk::Shutdown(); }

  QString StagingPath() const { return dir_.filePath("staging_file"); }
  // Reads from disk through a separate object, so the tests see what was really written and not
  // what the SDK holds in memory.
  QByteArrayList Staged() const { return StagingFile(StagingPath(), 1000).Read(); }

  QTemporaryDir dir_;
};

TEST(StagingFileTest, KeepsTheNewestLinesUpToItsCapacity) {
  QTemporaryDir dir;
  StagingFile file(dir.filePath("queue"), 99);
  for (int i = 0; i < 101; ++i) ASSERT_TRUE(file.Append(QByteArray::number(i)));
  const QByteArrayList lines = file.Read();
  ASSERT_EQ(lines.size(), 99);
  // With 101 numbers appended and room for 99, the two oldest, 0 and 1, are dropped, which leaves
  // 2 to 100.
  EXPECT_EQ(lines.first(), "2");
  EXPECT_EQ(lines.last(), "100");
}

TEST_F(AnalyticsKitTest, RecordsCarryTheSuperPropertiesAndTheDistinctId) {
  Sdk::Init(StagingPath(), ClosedAddress(), "{id}", false, 99);
  PropertiesNode super_properties;
  super_properties.SetString("version_name", "1.2.2");
  super_properties.SetNumber("version_code", 40);
  Sdk::RegisterSuperProperties(super_properties);
  PropertiesNode properties;
  properties.SetBool("is_first_time", true);
  properties.SetNumber("using_time", 1.5);
  Sdk::Track("launch_cantiva", properties);
  Sdk::TrackInstallation("AppInstall", {});
  const QByteArrayList staged = Staged();
  ASSERT_EQ(staged.size(), 2);
  const QJsonObject launch = QJsonDocument::fromJson(staged[0]).object();
  EXPECT_EQ(launch.value("event").toString(), "launch_cantiva");
  EXPECT_EQ(launch.value("distinct_id").toString(), "{id}");
  const QJsonObject values = launch.value("properties").toObject();
  EXPECT_EQ(values.value("version_code").toInt(), 40);
  EXPECT_EQ(values.value("version_name").toString(), "1.2.2");
  EXPECT_TRUE(values.value("is_first_time").toBool());
  EXPECT_DOUBLE_EQ(values.value("using_time").toDouble(), 1.5);
  EXPECT_EQ(QJsonDocument::fromJson(staged[1]).object().value("type").toString(),
            "track_installation");
}

TEST_F(AnalyticsKitTest, AcceptedFlushEmptiesTheQueueIntoTheSink) {
  const auto sink = cantiva::test::LocalAppService::Start(QJsonObject());
  ASSERT_NE(sink, nullptr);
  Sdk::Init(StagingPath(), sink->base_url() + "/sa?project=cantiva_production", "{id}", false, 99);
  Sdk::Track("first");
  Sdk::Track("second");
  EXPECT_TRUE(Sdk::Flush());
  EXPECT_TRUE(Staged().isEmpty());
  const QByteArrayList sent = Lines(sink->AnalyticsLines());
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(QJsonDocument::fromJson(sent[1]).object().value("event").toString(), "second");
  const QJsonArray requests = sink->RequestsTo("/sa");
  // Both records travel in one request, and the query string of the address is no part of the path
  // the sink looks up.
  ASSERT_EQ(requests.size(), 1);
}

TEST_F(AnalyticsKitTest, RefusedOrUnreachableFlushKeepsTheQueue) {
  const auto sink = cantiva::test::LocalAppService::Start(QJsonObject());
  ASSERT_NE(sink, nullptr);
  sink->Script("/sa", QJsonObject{{"status", 500}});
  // Both rounds use one staging path, so the second starts with what the first left there; hence
  // the checks ask for a queue that is not empty and not for a count.
  for (const QString& url : {sink->base_url() + "/sa", ClosedAddress()}) {
    Sdk::Init(StagingPath(), url, "{id}", false, 99);
    Sdk::Track("kept");
    EXPECT_FALSE(Sdk::Flush()) << url.toStdString();
    EXPECT_FALSE(Staged().isEmpty()) << url.toStdString();
  }
}

TEST_F(AnalyticsKitTest, AfterShutdownNothingIsStagedOrSent) {
  Sdk::Init(StagingPath(), ClosedAddress(), "{id}", false, 99);
  // TearDown shuts the SDK down once more, so Shutdown has to bear a second call.
  Sdk::Shutdown();
  Sdk::Track("late");
  EXPECT_TRUE(Staged().isEmpty());
  EXPECT_FALSE(Sdk::Flush());
}

}  // namespace
}  // namespace sensors_analytics
