/*
 * Exercises the provider's update check, server list, material list and task status queries
 * against the local service. A hub signal starts each query, and the fixture turns the reply
 * signals into short texts in one list, so that tests can wait for and compare any of them in the
 * same way. The latest update record and material list are kept beside the texts for closer
 * checks. Answers are changed either through the service's configuration or by a script for a
 * path, and this has to happen before the query is sent.
 */
#include <QJsonArray>

#include "models/hub/model_provider.h"
#include "models/network/catalog_replies.h"
#include "models/network/network_time_limits.h"
#include "models/update/app_update_info.h"
#include "network_fixture.h"

namespace cantiva::test {
namespace {

class NetworkCatalogTest : public NetworkFixture {
 protected:
  // Each text starts with the kind of reply and ends with the value worth comparing, such as a
  // count, a hash or an error. Success and failure have different prefixes, so a test that expects
  // one fails on the other.
  NetworkCatalogTest() {
    On(&ModelProvider::SnRepCheckUpdateVersionSuccessByNet,
       [this](const std::shared_ptr<AppUpdateInfo>& info) {
         update_ = info;
         events_.append("update");
       });
    On(&ModelProvider::SnRepCheckUpdateVersionFailByNet,
       [this](const QString& error) { events_.append("update-fail:" + error); });
    On(&ModelProvider::SnRepInternalRenderingServerSuccessByNet,
       [this](const QList<std::shared_ptr<DebugServerInfo>>& list) {
         events_.append(QString("servers:%1").arg(list.size()));
       });
    On(&ModelProvider::SnRepInternalRenderingServerFailByNet,
       [this](const QString& error) { events_.append("servers-fail:" + error); });
    On(&ModelProvider::SnRepMaterialDataSuccessByNet,
       [this](const QList<std::shared_ptr<MaterialData>>& list) {
         materials_ = list;
         events_.append(QString("materials:%1").arg(list.size()));
       });
    On(&ModelProvider::SnRepMaterialDataFailByNet,
       [this](const QString& error) { events_.append("materials-fail:" + error); });
    On(&ModelProvider::SnRepTaskStartUpload,
       [this](const QString& hash) { events_.append("upload:" + hash); });
    On(&ModelProvider::SnRepTaskNeedCheckStatus,
       [this](const QString& hash) { events_.append("again:" + hash); });
    On(&ModelProvider::SnRepTaskServerSuccess,
       [this](const QString& hash, const QString& url, bool is_bgm) {
         // The flag prints as 1 or 0, so an accompaniment at address a gives "done:split|a|1".
         events_.append(QString("done:%1|%2|%3").arg(hash, url).arg(is_bgm));
       });
    // The error text is dropped here, so the tests check only which hash failed.
    On(&ModelProvider::SnRepCheckTaskStatusFailByNet,
       [this](const QString& hash, const QString&) { events_.append("status-fail:" + hash); });
  }

  // Waits until |count| more events have come and returns them.
  QStringList Next(int count = 1) {
    // Events already in the list do not count, so call this directly after the query is sent and
    // once for each expected group of replies.
    const qsizetype before = events_.size();
    EXPECT_TRUE(WaitFor([&] { return events_.size() >= before + count; }));
    // Returns everything that is new and not just the number asked for, so a surplus event that
    // has already come shows up in the comparison.
    return events_.mid(before);
  }

  QStringList events_;
  std::shared_ptr<AppUpdateInfo> update_;
  QList<std::shared_ptr<MaterialData>> materials_;
};

TEST_F(NetworkCatalogTest, UpdateCheck) {
  ASSERT_TRUE(service_);
  StartProvider();
  emit hub_->SnReqCheckUpdateVersionByNet();
  EXPECT_EQ(Next(), QStringList({"update"}));
  ASSERT_TRUE(update_);
  // An answer without release data still counts as a success, with build id 0 and an empty
  // address, so users of the record must test the address.
  EXPECT_TRUE(update_->getEvents().isEmpty());
  EXPECT_EQ(update_->getVersionInfo().getBuildId(), 0);
  EXPECT_TRUE(update_->getVersionInfo().getUrl().isEmpty());
  EXPECT_EQ(service_->Requests().last()["headers"]["partnerid"], "656");

  // The package type replaces the file ending of the release address. Only the part after the last
  // dot changes: with "zip", a.b.dmg becomes a.b.zip.
  service_->Script("/version/update", {{"body", R"({"latest":{"package":"zip","build_id":41,
                                 "release":{"url":"https://d/a.b.dmg"}}})"}});
  emit hub_->SnReqCheckUpdateVersionByNet();
  EXPECT_EQ(Next(), QStringList({"update"}));
  EXPECT_EQ(update_->getVersionInfo().getUrl(), "https://d/a.b.zip");
  EXPECT_EQ(update_->getVersionInfo().getBuildId(), 41);
}

TEST_F(NetworkCatalogTest, ServerList) {
  ASSERT_TRUE(service_);
  StartProvider();
  emit hub_->SnReqInternalRenderingServerByNet();
  // Without configured servers the answer fails to parse, which is not the same as a list with no
  // entries.
  EXPECT_EQ(Next(), QStringList({"servers-fail:解析数据失败"}));
  QJsonObject config = DefaultConfig();
  // The empty object counts as a server too, so two are reported.
  config.insert("servers", QJsonArray{QJsonObject{{"description", "a"}}, QJsonObject{}});
  service_->Configure(config);
  emit hub_->SnReqInternalRenderingServerByNet();
  EXPECT_EQ(Next(), QStringList({"servers:2"}));
  service_->Script("/admin/user/singer", {{"status", 500}});
  emit hub_->SnReqInternalRenderingServerByNet();
  EXPECT_EQ(Next(), QStringList({"servers-fail:获取内部服务列表失败"}));
}

TEST_F(NetworkCatalogTest, TimeLimitEndsTheUpdateCheckAndTheServerList) {
  ASSERT_TRUE(service_);
  const ScopedServiceTimeLimit short_limit(1500);
  // Both paths begin with a slash, so this one script delays both queries past the limit.
  service_->Script("/", {{"delay_ms", 6000}});
  StartProvider();
  emit hub_->SnReqCheckUpdateVersionByNet();
  emit hub_->SnReqInternalRenderingServerByNet();
  QStringList replies = Next(2);
  // The two time-outs can end in either order, so the texts are sorted before the comparison.
  replies.sort();
  EXPECT_EQ(replies,
            QStringList({"servers-fail:获取内部服务列表失败", "update-fail:无法获取升级信息"}));
}

TEST_F(NetworkCatalogTest, MaterialList) {
  ASSERT_TRUE(service_);
  StartProvider();
  emit hub_->SnReqMaterialData("");
  // A list without materials is reported as a failure whose text is the raw body. The parser gives
  // an empty list for unreadable bodies as well, so the text is what shows which of the two it
  // was.
  EXPECT_EQ(Next(), QStringList({R"(materials-fail:{"sounds":[]})"}));
  // An empty type is still sent, as a parameter without a value.
  EXPECT_EQ(service_->Requests().last()["raw_query"], "type=");
  QJsonObject config = DefaultConfig();
  config.insert("sounds", QJsonArray{QJsonObject{}});
  service_->Configure(config);
  emit hub_->SnReqMaterialData("bgm");
  EXPECT_EQ(Next(), QStringList({"materials:1"}));
  ASSERT_EQ(materials_.size(), 1);
  EXPECT_FLOAT_EQ(materials_[0]->getBpm(), 120.0F);
  EXPECT_EQ(materials_[0]->getTone(), "C大调");
  EXPECT_EQ(service_->Requests().last()["query"]["type"], "bgm");
  service_->Script("/union/sounds", {{"status", 404}});
  emit hub_->SnReqMaterialData("");
  // Asking for the value at 0 gives an empty string if no event came, so a missing reply fails the
  // check below instead of reading past the end of the list.
  const QString failed = Next().value(0);
  EXPECT_TRUE(failed.startsWith("materials-fail:") && failed.contains("Not Found"))
      << failed.toStdString();
}

TEST_F(NetworkCatalogTest, TaskStatusRepliesByStatus) {
  ASSERT_TRUE(service_);
  // Tasks are looked up by file hash. The hash "new" has no entry, so its queries are answered as
  // not found.
  QJsonObject config = DefaultConfig();
  config.insert("tasks",
                QJsonObject{{"running", QJsonObject{{"status", 202}}},
                            {"split", QJsonObject{{"status", 200},
                                                  {"message", QJsonObject{{"accompany_url", "a"},
                                                                          {"vocals_url", "v"}}}}},
                            {"odd", QJsonObject{{"status", 500}}}});
  service_->Configure(config);
  StartProvider();
  // For an unknown task the flag decides what follows: true asks for an upload, false for another
  // check. A running task asks for another check even with true.
  emit hub_->SnReqCheckTaskStatus("new", true, "wav2midi", "wav");
  EXPECT_EQ(Next(), QStringList({"upload:new"}));
  const QJsonObject request = service_->Requests().last().toObject();
  EXPECT_EQ(request.value("path"), "/utils/");
  EXPECT_EQ(request.value("raw_query"), "task=wav2midi&file_hash=new&file_format=wav");
  emit hub_->SnReqCheckTaskStatus("new", false, "wav2midi", "wav");
  EXPECT_EQ(Next(), QStringList({"again:new"}));
  emit hub_->SnReqCheckTaskStatus("running", true, "wavsplit", "mp3");
  EXPECT_EQ(Next(), QStringList({"again:running"}));
  emit hub_->SnReqCheckTaskStatus("split", false, "wavsplit", "mp3");
  // One finished split gives two events for the same hash, the accompaniment first with flag 1 and
  // then the vocals with flag 0.
  EXPECT_EQ(Next(2), QStringList({"done:split|a|1", "done:split|v|0"}));
  // A status other than 200, 202 and 404 answers nothing: the next reply is the next query's.
  emit hub_->SnReqCheckTaskStatus("odd", true, "wavsplit", "mp3");
  emit hub_->SnReqCheckTaskStatus("new", true, "wavsplit", "mp3");
  EXPECT_EQ(Next(), QStringList({"upload:new"}));
  // Here the HTTP request itself fails, which is reported, whereas a 500 inside a readable answer
  // stays silent.
  service_->Script("/utils/", {{"status", 500}});
  emit hub_->SnReqCheckTaskStatus("new", true, "wavsplit", "mp3");
  EXPECT_EQ(Next(), QStringList({"status-fail:new"}));
}

TEST_F(NetworkCatalogTest, TaskStatusGoesToTheVocalToMidiAddressWhenSet) {
  ASSERT_TRUE(service_);
  // The address already has a query, so the task parameters must follow region=1 after an
  // ampersand and not after a second question mark.
  log_center_.setA2MUrl(service_->base_url() + "/a2m?region=1");
  StartProvider();
  emit hub_->SnReqCheckTaskStatus("h", false, "wav2midi", "wav");
  // The event itself does not matter here. The wait makes sure the request has reached the service
  // before it is read.
  Next();
  const QJsonObject request = service_->Requests().last().toObject();
  EXPECT_EQ(request.value("path"), "/a2m");
  EXPECT_EQ(request.value("raw_query"), "region=1&task=wav2midi&file_hash=h&file_format=wav");
  EXPECT_TRUE(service_->RequestsTo("/utils/").isEmpty());
}

}  // namespace
}  // namespace cantiva::test
