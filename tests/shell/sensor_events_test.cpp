/*
 * Checks which analytics kit calls each SensorCenter method makes, with which typed properties and
 * when it flushes. An SdkRecorder collects the calls, and a table of events drives both the
 * parameterized test and the check that a disabled centre stays silent. Flushes may run on the
 * thread pool and some work may arrive as queued events, so tests usually read the calls through
 * Calls(), which drains both first. Separate tests cover launch, login, sampling, the shared flush
 * counter, threads and the singer statistics.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "analytics/sdk_recorder.h"
#include "event_wait.h"
#include "log_capture.h"
#include "models/account/user_account.h"
#include "models/local/setting_keys.h"
#include "models/telemetry/sensor_center.h"
#include "models/work/song_fixture_access.h"
#include "models/work/user_work_center.h"
#include "shell_fixtures.h"
#include "song_builder.h"
#include "util/scoped_instance_override.h"
#include "works/bean/singer_center.h"

namespace cantiva {
namespace {

using sensors_analytics::PropertyType;
using sensors_analytics::SdkCall;
using Type = PropertyType;

constexpr char kUnionId[] = "union-7";

// The type is compared as well as the value, because the kit receives each property under an
// explicit type: 0 as kInt is not the same report as 0 as kInt64.
struct ExpectedProperty {
  QString key;
  PropertyType type;
  QVariant value;
};

// kImm flushes after each send, kLater when the shared counter of such events reaches ten, kNone
// not at all.
enum class FlushKind { kImm, kLater, kNone };

// One call and its expected effect. The send function takes the centre as an argument, so the same
// row can run against an enabled or a disabled one.
struct EventRow {
  const char* event;
  std::function<void(SensorCenter&)> send;
  QList<ExpectedProperty> properties;
  FlushKind flush;
};

// GoogleTest finds this overload by its name and prints the event instead of the raw bytes of the
// row.
void PrintTo(const EventRow& row, std::ostream* out) { *out << row.event; }

// An enabled centre whose kit calls are recorded, with its own account, works and singers.
class RecordedSensorsTest : public test::WithSettingsStore {
 protected:
  void SetUp() override {
    WithSettingsStore::SetUp();
    ModelProvider::instance()->LocalReqPutData(settings::kGroupCrashWithLog,
                                               settings::kNeedSensorFlush, true);
    // Login and the events that carry which_user_id are expected to report this id, which they get
    // through the overridden account instance.
    account_.setTunevaleUnionId(kUnionId);
    // Built here and not as a plain member, so that the setting and the account are in place
    // before its constructor runs.
    center_ = std::make_unique<SensorCenter>();
  }
  void TearDown() override {
    // Pool tasks may still be flushing, so they must end before the members they work with are
    // destroyed.
    QThreadPool::globalInstance()->waitForDone();
    WithSettingsStore::TearDown();
  }

  // Every call so far, once the flushes on the pool and the queued events are done.
  QList<SdkCall> Calls() {
    // Events go first because handling one may start a flush on the pool, which the wait below
    // then covers. In the reverse order such a flush could be missed.
    QCoreApplication::processEvents();
    QThreadPool::globalInstance()->waitForDone();
    return recorder_.calls();
  }
  // Counts from the start of the test, not from the last query, so expected numbers are running
  // totals.
  QList<SdkCall> CallsOf(const QString& operation) {
    QList<SdkCall> found;
    for (const SdkCall& call : Calls()) {
      if (call.operation == operation) found.append(call);
    }
    return found;
  }

  // The order of these members matters, as they are destroyed in reverse: center_ goes first and
  // the recorder last. Each override is declared after its object, so it ends while that object
  // still exists.
  sensors_analytics::SdkRecorder recorder_;
  UserAccount account_{nullptr, &QDateTime::currentDateTime};
  ScopedInstanceOverride<UserAccount> scoped_account_{&account_};
  UserWorkCenter works_;
  ScopedInstanceOverride<UserWorkCenter> scoped_works_{&works_};
  SingerCenter singers_;
  ScopedInstanceOverride<SingerCenter> scoped_singers_{&singers_};
  std::unique_ptr<SensorCenter> center_;
};

void ExpectProperties(const SdkCall& call, const QList<ExpectedProperty>& expected) {
  // Stops before the loop could index past the shorter list. ASSERT only leaves this helper, so
  // the calling test goes on.
  ASSERT_EQ(call.properties.size(), expected.size()) << call.arguments.join(',').toStdString();
  for (qsizetype i = 0; i < expected.size(); ++i) {
    // Properties are matched by position, so a reordered event fails even if its content is the
    // same.
    const auto& actual = call.properties[i];
    EXPECT_EQ(actual.key, expected[i].key) << i;
    EXPECT_EQ(actual.type, expected[i].type) << actual.key.toStdString();
    EXPECT_EQ(actual.value, expected[i].value) << actual.key.toStdString();
  }
}

// Rows in the order the parameterized test numbers them. An event appears twice where an argument
// changes the outcome: the second argument of SendStartCreate and SendExitCreate decides between
// an immediate flush and none. Rendering time is divided by 1000 and rounded to two decimals, so
// 1234 becomes 1.23 and 4 becomes 0.0. No work is open in these tests, which is why the font texts
// are empty and the font and track counts are 0.
const QList<EventRow>& EventTable() {
  static const QList<EventRow> rows = {
      {"click_login", [](SensorCenter& c) { c.ClickLogin(); }, {}, FlushKind::kImm},
      {"go_to_main_page",
       [](SensorCenter& c) { c.SendGoToMainPageEvent(""); },
       {{"which_failed_reason", Type::kString, ""}},
       FlushKind::kImm},
      {"start_create",
       [](SensorCenter& c) { c.SendStartCreate(true, true); },
       {{"from_background", Type::kBool, true}},
       FlushKind::kImm},
      {"start_create",
       [](SensorCenter& c) { c.SendStartCreate(false, false); },
       {{"from_background", Type::kBool, false}},
       FlushKind::kNone},
      {"exit_create",
       [](SensorCenter& c) { c.SendExitCreate(12.5, true); },
       {{"using_time", Type::kDouble, 12.5}},
       FlushKind::kImm},
      {"exit_create",
       [](SensorCenter& c) { c.SendExitCreate(3.0, false); },
       {{"using_time", Type::kDouble, 3.0}},
       FlushKind::kNone},
      {"finish_rendering",
       [](SensorCenter& c) { c.SendFinishRendingEvent(false, "超时", 1234); },
       {{"is_successful", Type::kBool, false},
        {"which_failed_reason", Type::kString, "超时"},
        {"which_font", Type::kString, ""},
        {"how_long_rendering", Type::kDouble, 1.23}},
       FlushKind::kLater},
      {"finish_rendering",
       [](SensorCenter& c) { c.SendFinishRendingEvent(true, "", 4); },
       {{"is_successful", Type::kBool, true},
        {"which_failed_reason", Type::kString, ""},
        {"which_font", Type::kString, ""},
        {"how_long_rendering", Type::kDouble, 0.0}},
       FlushKind::kLater},
      {"export_file",
       [](SensorCenter& c) {
         // The list of parameter names becomes one text joined with "-", and the duration arrives
         // as text: "2.5" is reported as the number 2.5.
         c.SendExportFileEvent(true, "", true, {"音高", "音量"}, 3, 1, "2.5", "歌.wav", "wav");
       },
       {{"is_successful", Type::kBool, true},
        {"which_failed_reason", Type::kString, ""},
        {"is_adjusted", Type::kBool, true},
        {"which_para", Type::kString, "音高-音量"},
        {"rendering_times", Type::kInt, 3},
        {"rendering_failed_times", Type::kInt, 1},
        {"how_long_exporting", Type::kDouble, 2.5},
        {"how_many_font_use", Type::kInt64, qint64{0}},
        {"how_many_track", Type::kInt, 0},
        {"font_id", Type::kString, ""},
        {"file_name", Type::kString, "歌.wav"},
        {"which_way_export", Type::kString, "wav"}},
       FlushKind::kLater},
      {"export_file",
       [](SensorCenter& c) {
         // An empty list gives an empty text, and a duration that isn't a number, here "abc", is
         // reported as 0.0 instead of dropping the event.
         c.SendExportFileEvent(false, "导出失败", false, {}, 0, 2, "abc", "a.mp3", "mp3");
       },
       {{"is_successful", Type::kBool, false},
        {"which_failed_reason", Type::kString, "导出失败"},
        {"is_adjusted", Type::kBool, false},
        {"which_para", Type::kString, ""},
        {"rendering_times", Type::kInt, 0},
        {"rendering_failed_times", Type::kInt, 2},
        {"how_long_exporting", Type::kDouble, 0.0},
        {"how_many_font_use", Type::kInt64, qint64{0}},
        {"how_many_track", Type::kInt, 0},
        {"font_id", Type::kString, ""},
        {"file_name", Type::kString, "a.mp3"},
        {"which_way_export", Type::kString, "mp3"}},
       FlushKind::kLater},
      {"import_midi",
       [](SensorCenter& c) { c.SendMidiImportEvent(false, "解析midi文件失败", true); },
       {{"is_successful", Type::kBool, false},
        {"which_failed_reason", Type::kString, "解析midi文件失败"},
        {"is_material_drop", Type::kBool, true}},
       FlushKind::kLater},
      {"import_audio",
       [](SensorCenter& c) { c.SendAudioImportEvent(true, "", false); },
       {{"is_successful", Type::kBool, true},
        {"which_failed_reason", Type::kString, ""},
        {"is_material_drop", Type::kBool, false}},
       FlushKind::kLater},
      {"crash_event",
       [](SensorCenter& c) { c.SendCrashEvent("dump-1"); },
       {{"dump_id", Type::kString, "dump-1"}},
       FlushKind::kImm},
      {"click_chat", [](SensorCenter& c) { c.SendClickChat(); }, {}, FlushKind::kImm},
      {"send_chat",
       [](SensorCenter& c) { c.SendChatContent("你好"); },
       {{"chat_content", Type::kString, "你好"}},
       FlushKind::kImm},
      {"click_like",
       [](SensorCenter& c) { c.SendClickLike(true); },
       {{"is_like", Type::kBool, true}},
       FlushKind::kImm},
      {"click_banner",
       [](SensorCenter& c) { c.SendClickBanner("https://banner.invalid/1"); },
       {{"which_url", Type::kString, "https://banner.invalid/1"},
        {"which_user_id", Type::kString, kUnionId}},
       FlushKind::kImm},
      {"log_info",
       [](SensorCenter& c) { c.SendLog("第一行\n", "render_diagnosis"); },
       {{"log_type", Type::kString, "render_diagnosis"},
        {"which_user_id", Type::kString, kUnionId},
        {"log_content", Type::kString, "第一行\n"}},
       FlushKind::kImm},
      {"click_keyboard", [](SensorCenter& c) { c.SendClickKeyboard(); }, {}, FlushKind::kImm},
      {"click_history", [](SensorCenter& c) { c.SendClickHistory(); }, {}, FlushKind::kImm},
      {"click_material", [](SensorCenter& c) { c.SendClickMaterial(); }, {}, FlushKind::kImm},
      {"change_params",
       [](SensorCenter& c) { c.SendChangeParams("音素"); },
       {{"params_type", Type::kString, "音素"}},
       FlushKind::kLater},
      {"change_params_tool",
       [](SensorCenter& c) { c.SendChangeTool("音符", "画笔"); },
       {{"params_type", Type::kString, "音符"}, {"use_tool", Type::kString, "画笔"}},
       FlushKind::kLater},
      {"task_event",
       [](SensorCenter& c) { c.SendTaskEvent("人声转midi", "菜单栏入口"); },
       {{"task_type", Type::kString, "人声转midi"}, {"task_from", Type::kString, "菜单栏入口"}},
       FlushKind::kImm},
      {"task_result",
       [](SensorCenter& c) { c.SendTaskResult("人声伴奏分离", false, "任务失败"); },
       {{"task_type", Type::kString, "人声伴奏分离"},
        {"task_success", Type::kBool, false},
        {"task_reason", Type::kString, "任务失败"}},
       FlushKind::kImm},
  };
  return rows;
}

class EventTableTest : public RecordedSensorsTest,
                       public ::testing::WithParamInterface<EventRow> {};

// Sends once to check the content, then repeats up to the tenth send to check the flush. Each row
// gets a fresh fixture and centre, so its counter starts at zero.
TEST_P(EventTableTest, TracksTheRowsPropertiesThenFlushesAsTheRowSays) {
  const EventRow& row = GetParam();
  test::LogCapture log;
  row.send(*center_);
  // Only the first call is inspected, since a kImm row has its Flush in this list too.
  const QList<SdkCall> first = Calls();
  ASSERT_FALSE(first.isEmpty());
  EXPECT_EQ(first[0].operation, "Track");
  EXPECT_EQ(first[0].arguments, QStringList{row.event});
  ExpectProperties(first[0], row.properties);
  // A "later" event flushes only as the tenth of its kind, an event without flush never.
  const int sends = row.flush == FlushKind::kImm ? 1 : SensorCenter::kLaterFlushEvery;
  // Starts at 1 because one send is already done, so a kLater or kNone row reaches ten and a kImm
  // row stays at one.
  for (int i = 1; i < sends; ++i) row.send(*center_);
  EXPECT_EQ(CallsOf("Track").size(), sends);
  EXPECT_EQ(CallsOf("Flush").size(), row.flush == FlushKind::kNone ? 0 : 1);
  // The log line names the event that caused the flush, and must be absent for a kNone row.
  EXPECT_EQ(log.QtContains(QString("sensor center flush event result: true name: ") + row.event),
            row.flush != FlushKind::kNone);
}

INSTANTIATE_TEST_SUITE_P(EveryEvent, EventTableTest, ::testing::ValuesIn(EventTable()),
                         [](const ::testing::TestParamInfo<EventRow>& info) {
                           // The index keeps test names unique, as GoogleTest requires: the two
                           // start_create rows become start_create_2 and start_create_3.
                           return std::string(info.param.event) + "_" + std::to_string(info.index);
                         });

TEST_F(RecordedSensorsTest, LaunchTracksTheInstallationFirstOnlyOnAFirstStart) {
  ModelProvider* hub = ModelProvider::instance();
  // The stored first-start flag and the last argument change together in both halves of this test.
  hub->LocalReqPutData(settings::kGroupAppSetting, settings::kAppSettingIsFirstStart, true);
  center_->SendLaunchEvent(false, "Init audio sdk failed.", true);
  // Flushed on the caller's thread: recorded before the pool has run anything.
  QList<SdkCall> calls = recorder_.calls();
  ASSERT_EQ(calls.size(), 3);
  EXPECT_EQ(calls[0].operation, "TrackInstallation");
  EXPECT_EQ(calls[0].arguments, QStringList{"AppInstall"});
  EXPECT_EQ(calls[1].arguments, QStringList{"launch_cantiva"});
  ExpectProperties(calls[1], {{"is_first_time", Type::kBool, true},
                              {"is_successful", Type::kBool, false},
                              {"which_failed_reason", Type::kString, "Init audio sdk failed."}});
  EXPECT_EQ(calls[2].operation, "Flush");

  hub->LocalReqPutData(settings::kGroupAppSetting, settings::kAppSettingIsFirstStart, false);
  center_->SendLaunchEvent(true, "", false);
  // Skips the three calls of the first launch. Two remain, so no second TrackInstallation was
  // made.
  calls = Calls().mid(3);
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(calls[0].arguments, QStringList{"launch_cantiva"});
  EXPECT_FALSE(calls[0].properties[0].value.toBool());
  EXPECT_EQ(calls[1].operation, "Flush");
}

TEST_F(RecordedSensorsTest, LoginNamesTheUserFlushesThenSetsTheFirstVisitOnce) {
  test::LogCapture log;
  center_->Login();
  const QList<SdkCall> calls = Calls();
  ASSERT_EQ(calls.size(), 3);
  EXPECT_EQ(calls[0].operation, "Login");
  // The user is identified by the union id that SetUp gave the account.
  EXPECT_EQ(calls[0].arguments, QStringList{kUnionId});
  // The flush runs on the pool, so it may be recorded after the profile.
  const SdkCall& profile = calls[1].operation == "ProfileSetOnce" ? calls[1] : calls[2];
  const SdkCall& flush = calls[1].operation == "ProfileSetOnce" ? calls[2] : calls[1];
  EXPECT_EQ(flush.operation, "Flush");
  ASSERT_EQ(profile.operation, "ProfileSetOnce");
  ASSERT_EQ(profile.properties.size(), 1);
  EXPECT_EQ(profile.properties[0].key, "$first_visit_time");
  EXPECT_EQ(profile.properties[0].type, Type::kDateTime);
  // The property is typed kDateTime but its value must read as text with a space between date and
  // time and three digits of milliseconds.
  EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}$")
                  .match(profile.properties[0].value.toString())
                  .hasMatch())
      << profile.properties[0].value.toString().toStdString();
  EXPECT_TRUE(log.QtContains("sensor center flush event result: true name: login"));
}

TEST_F(RecordedSensorsTest, OnlyEveryTenthDrawnNoteIsSent) {
  for (int i = 0; i < 9; ++i) center_->SendDrawNote();
  // The first nine notes leave no trace, not even a Track call.
  EXPECT_TRUE(Calls().isEmpty());
  center_->SendDrawNote();
  QList<SdkCall> calls = Calls();
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(calls[0].arguments, QStringList{"draw_note"});
  EXPECT_TRUE(calls[0].properties.isEmpty());
  EXPECT_EQ(calls[1].operation, "Flush");
  for (int i = 0; i < 9; ++i) center_->SendDrawNote();
  // After 19 notes there are still only the two calls of the tenth. The twentieth adds the next
  // pair, so the count starts anew after each report.
  EXPECT_EQ(Calls().size(), 2);
  center_->SendDrawNote();
  EXPECT_EQ(CallsOf("Track").size(), 2);
  EXPECT_EQ(CallsOf("Flush").size(), 2);
}

TEST_F(RecordedSensorsTest, TheTenthLaterEventOfAnyKindFlushesUnderItsOwnName) {
  test::LogCapture log;
  // Three rounds of three different events make nine, one short of a flush. The centre keeps one
  // counter for these events together, not one for each name.
  for (int i = 0; i < 3; ++i) {
    center_->SendChangeParams("音高");
    center_->SendMidiImportEvent(true, "", false);
    center_->SendAudioImportEvent(true, "", false);
  }
  EXPECT_TRUE(CallsOf("Flush").isEmpty());
  center_->SendChangeTool("音高", "画笔");
  EXPECT_EQ(CallsOf("Flush").size(), 1);
  // The flush is logged under the event that happened to be the tenth, although it also sends the
  // nine before it.
  EXPECT_TRUE(log.QtContains("sensor center flush event result: true name: change_params_tool"));
}

// Twenty rendering reports from eight threads: every one tracked, the counter neither loses
// nor doubles a count, so the tenth and the twentieth flush.
TEST_F(RecordedSensorsTest, RenderingReportsFromManyThreadsFlushEveryTenth) {
  constexpr int kThreads = 8;
  constexpr int kReports = 20;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      // The stride shares out the 20 reports without overlap: thread 0 sends numbers 0, 8 and 16,
      // thread 7 sends 7 and 15. Threads 0 to 3 send three each and the others two, so 12 + 8 =
      // 20.
      for (int i = t; i < kReports; i += kThreads) center_->SendFinishRendingEvent(true, "", 100);
    });
  }
  // A std::thread that is still joinable when the vector is destroyed would end the process.
  for (auto& thread : threads) thread.join();
  // A report from another thread may need this thread's event loop to get through, so the test
  // serves events until the count is reached instead of counting right after the joins.
  EXPECT_TRUE(test::ServeEventsUntil([&] { return CallsOf("Track").size() == kReports; }, 5000));
  EXPECT_EQ(CallsOf("Flush").size(), 2);
}

// The singers of the current work: two tracks of one model, one singer the catalogue lacks
// and an audio track.
TEST_F(RecordedSensorsTest, TheWorksSingerModelsAreCountedOnceAndUnknownSingersAsTheEventSays) {
  bool opened = false;
  QObject::connect(&works_, &UserWorkCenter::SnOpenWorkSuccessByWorkCenter,
                   [&opened] { opened = true; });
  // An hour keeps a periodic backup from running in the middle of the test.
  works_.set_backup_interval(std::chrono::hours(1));
  works_.OpenWork(UserWorkCenter::New, -1, QString());
  // Opening finishes with a signal, which was connected before OpenWork so that it can't be
  // missed. The current work is fetched only after that.
  ASSERT_TRUE(test::ServeEventsUntil([&] { return opened; }, 10000));
  const auto work = SongFixtureAccess::CurrentWork(works_);
  ASSERT_NE(work, nullptr);
  while (work->TrackSize() > 0) work->RemoveTrack(0);
  // Two different singers share the font "model-1", which shows that models are counted and not
  // singers.
  for (const char* id : {"singer-a", "singer-b"}) {
    auto singer = std::make_shared<AISinger>();
    singer->setHashId(id);
    singer->setFont("model-1");
    singers_.AddSinger(singer);
  }
  test::AddSingTrack(*work, "singer-a");
  test::AddSingTrack(*work, "singer-b");
  // No singer with this id is in singers_, so the track has no model to look up.
  test::AddSingTrack(*work, "ghost");
  test::AddAudioTrack(*work);

  center_->SendFinishRendingEvent(true, "", 10);
  center_->SendExportFileEvent(true, "", false, {}, 1, 0, "1", "f.wav", "wav");
  const QList<SdkCall> tracks = CallsOf("Track");
  ASSERT_EQ(tracks.size(), 2);
  // The two events are told apart by name, so the test doesn't depend on which was recorded first.
  const SdkCall& rendering = tracks[0].arguments[0] == "finish_rendering" ? tracks[0] : tracks[1];
  const SdkCall& exporting = tracks[0].arguments[0] == "export_file" ? tracks[0] : tracks[1];
  // The rendering event leaves the unknown singer out and names the shared model once. The index 2
  // is which_font in the table above.
  EXPECT_EQ(rendering.properties[2].value.toString(), "model-1");
  // The export event counts the unknown singer as a model of its own: "model-1" and "ghost" make
  // 2.
  EXPECT_EQ(exporting.properties[7].value.toLongLong(), 2);
  // Three singing tracks count, the audio track doesn't.
  EXPECT_EQ(exporting.properties[8].value.toInt(), 3);
  // The unknown singer's own id stands where its model would be.
  EXPECT_EQ(exporting.properties[9].value.toString(), "model-1-ghost");
  // The work is closed while the singers and overrides still exist, since they are destroyed
  // before works_.
  works_.SlCloseWorkById(works_.GetFrontWorkId());
}

TEST_F(RecordedSensorsTest, ADisabledCentreCallsNothingAndHasNoDeviceId) {
  // SetUp stored true, so this must come before the new centre is constructed.
  ModelProvider::instance()->LocalReqPutData(settings::kGroupCrashWithLog,
                                             settings::kNeedSensorFlush, false);
  SensorCenter disabled;
  disabled.Init();
  disabled.Login();
  for (const EventRow& row : EventTable()) {
    // Ten sends of each row would reach the flush threshold if the centre still counted while
    // disabled.
    for (int i = 0; i < SensorCenter::kLaterFlushEvery; ++i) row.send(disabled);
  }
  // Drawn notes are sampled, so fewer calls would stay silent even on an enabled centre.
  for (int i = 0; i < SensorCenter::kDrawNoteSampling; ++i) disabled.SendDrawNote();
  disabled.SendLaunchEvent(true, "", true);
  EXPECT_TRUE(Calls().isEmpty());
  EXPECT_EQ(disabled.getDeviceId(), "");
}

}  // namespace
}  // namespace cantiva
