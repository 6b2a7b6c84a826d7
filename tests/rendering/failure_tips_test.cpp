/*
 * Feeds shutdown requests to a WRShutdownHandler and checks what comes out: messages, dialog
 * events, the analytics reason, login refreshes, service restarts and the work that stays queued.
 * Most failures go in through Report, which lowers the interrupt flag and starts a measurement
 * before it calls the handler. The fixture's hub records responses and requests as they are
 * emitted, and the analytics store is emptied when it is read. One parameterised suite covers the
 * tip for each code, another the removal of named work; the single tests cover repeats, restarts
 * and an interrupt that is already in force.
 */
#include <QThread>

#include "fragment_builder.h"
#include "handler_fixture.h"
#include "log_capture.h"
#include "models/rendering/plugins/wr_statistics_plugin.h"
#include "models/rendering/work_rendering_keys.h"
#include "models/rendering/wr_shutdown_handler.h"

namespace cantiva {
namespace {

using Request = WorkRenderingRequestEvent;
using Response = WorkRenderingResponseEvent;
using grpc::StatusCode;

const QString kSensitiveTip = QStringLiteral(
    "检测到有敏感文案，请尝试重新输入或替换文字，如有问题可点击软件左上角「帮助」-"
    "「用户反馈」与我们联系~");
const QString kSensitiveDialogTip =
    QStringLiteral("注意：\n检测到您多次输入敏感词汇，请重新检查您的歌词输入");
const QString kNetworkTip = QStringLiteral(
    "合成失败~请检查网络问题，如仍然无法合成，可点击软件左上角「帮助」-「用户反馈」与我们联系~");
const QString kSuspendedTip = QStringLiteral("您如下歌手已暂停使用，请更换歌手后重试：");
// Lies outside the gRPC status codes, which start at 0. Report leaves the kGrpcCode key out for
// it, so the handler sees no status at all rather than an odd one.
constexpr int kNoStatus = -1;

class FailureTipsTest : public test::HandlerFixture {
 protected:
  // A task's failure report, handled while no interrupt is in force, after some render time.
  void Report(int error_code, int status, const FragmentFeature* fragment = nullptr) {
    QMap<QString, QVariant> parameters{{rendering_keys::kErrorCode, error_code}};
    if (status != kNoStatus) parameters.insert(rendering_keys::kGrpcCode, status);
    if (fragment)
      parameters.insert(rendering_keys::kTargetFragment, QVariant::fromValue(*fragment));
    // Handling a report can leave the flag raised, and a report that meets a raised flag gives no
    // FailMessage. Without this line only the first of several reports in a test would show its
    // text.
    state_.interrupt_flag = false;
    Measure();
    handler_.handle(state_, Request(Request::Shutdown, parameters));
  }

  // Restarts the plugin's measurement and lets a little time pass, so that the elapsed time is not
  // rounded down to zero. The plugin is looked up by key and used without a check, so it must have
  // been registered by the fixture.
  void Measure() {
    FindPlugin<WRStatisticsPlugin>(state_.plugins, WRStatisticsPlugin::kKey)->BeginStatistics();
    // The measurement counts whole milliseconds.
    QThread::msleep(2);
  }

  QStringList FailMessages() const {
    QStringList texts;
    for (const auto& response : ResponsesOf(Response::FailMessage)) {
      texts.append(response.getFailMsg());
    }
    return texts;
  }

  // Levels in order of arrival over the whole test, so that a sequence of repeats can be compared
  // in one go.
  QList<int> FailEventLevels() const {
    QList<int> levels;
    for (const auto& response : ResponsesOf(Response::FailEvent))
      levels.append(response.getLevel());
    return levels;
  }

  // Reading empties the store, so a second call returns only the reasons sent since the first.
  // Each event is also checked to be a failed finish_rendering, which makes a stray success fail
  // the test here.
  QStringList Reasons() {
    QStringList reasons;
    for (const auto& event : TakeAnalytics()) {
      EXPECT_EQ(event.name, "finish_rendering");
      EXPECT_FALSE(event.properties.value("is_successful").toBool());
      reasons.append(event.properties.value("which_failed_reason").toString());
    }
    return reasons;
  }

  // A restart shows up as a ChangeUrl request on the hub. The recorded requests pile up through a
  // test, so this is a running total and not the number since the last call.
  int Restarts() const {
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(), [](const auto& r) {
      return r.getType() == Request::ChangeUrl;
    }));
  }

  WRShutdownHandler handler_;
};

// What a single report must lead to, given its error code and status.
struct TipCase {
  const char* name;
  int error_code;
  int status;
  QString tip;
  // Whether a FailEvent comes along with the FailMessage.
  bool dialog_tip;
  QString reason;
};

class FailureTipTableTest : public FailureTipsTest,
                            public ::testing::WithParamInterface<TipCase> {};

TEST_P(FailureTipTableTest, OneFailureGivesItsTipAndReason) {
  const TipCase& tip = GetParam();
  Report(tip.error_code, tip.status);
  // The whole list is compared, so a second message would fail the test as surely as a wrong one.
  EXPECT_EQ(FailMessages(), QStringList{tip.tip});
  EXPECT_EQ(ResponsesOf(Response::FailEvent).size(), tip.dialog_tip ? 1 : 0);
  EXPECT_EQ(Reasons(), QStringList{tip.reason});
  EXPECT_TRUE(refreshes_.isEmpty());
}

// Codes 11, 21, 23 and 25 come without a status, and the code alone picks the text. Codes 22, 24
// and 26 come with one, and the status decides: 22 gives the parameter tip with INVALID_ARGUMENT
// but the sensitive-words tip with FAILED_PRECONDITION. DEADLINE_EXCEEDED ends up with the general
// reason, which closes without a status name.
INSTANTIATE_TEST_SUITE_P(
    Codes, FailureTipTableTest,
    ::testing::Values(
        TipCase{"EngineRefused", 11, kNoStatus, "设置Audio音频失败，请重试", false,
                "被动打断：Audio SDK设置分片返回错误"},
        TipCase{"BaseBuild", 21, kNoStatus, "创建请求失败，请重试", false, "创建BaseMeta请求失败"},
        TipCase{"AdditionBuild", 23, kNoStatus, "创建请求失败，请重试", false,
                "创建AdditionData请求失败"},
        TipCase{"WaveBuild", 25, kNoStatus, "创建请求失败，请重试", false, "创建WaveData请求失败"},
        TipCase{"InvalidArgument", 22, StatusCode::INVALID_ARGUMENT, "请求参数错误，请稍后重试~",
                false, "用户请求参数错误，grpc code：INVALID_ARGUMENT"},
        TipCase{"OutOfRange", 26, StatusCode::OUT_OF_RANGE, "请求参数错误，请稍后重试~", false,
                "用户请求参数错误，grpc code：OUT_OF_RANGE"},
        TipCase{"PermissionDenied", 24, StatusCode::PERMISSION_DENIED, "很抱歉，您的账户已被限制",
                true, "用户账户被限制：grpc code：PERMISSION_DENIED"},
        TipCase{"SensitiveWords", 22, StatusCode::FAILED_PRECONDITION, kSensitiveTip, true,
                "用户输入了敏感词：grpc code：FAILED_PRECONDITION"},
        TipCase{"DeadlineExceeded", 24, StatusCode::DEADLINE_EXCEEDED, kNetworkTip, false,
                "其他合成错误：grpc code："}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FailureTipsTest, AReportWithoutCodeInterruptsEverythingWithAnEmptyText) {
  Fragment(1, 1, 10);
  Measure();
  // Sent directly, because Report puts an error code into every request.
  handler_.handle(state_, Request(Request::Shutdown));
  EXPECT_EQ(FailMessages(), QStringList{QString()});
  EXPECT_TRUE(Waiting().isEmpty());
  EXPECT_TRUE(state_.interrupt_flag);
  EXPECT_EQ(Reasons(), QStringList{"未找到具体的合成失败原因"});
}

// Four reports give Normal, Normal, Escalated, Normal. The third swaps the tip for the dialog text
// and the fourth is back at the plain one, so the count starts over after an escalation.
TEST_F(FailureTipsTest, EveryThirdSensitiveWordsFailureIsEscalated) {
  for (int i = 0; i < 4; ++i) Report(22, StatusCode::FAILED_PRECONDITION);
  EXPECT_EQ(FailEventLevels(), (QList<int>{Response::Normal, Response::Normal, Response::Escalated,
                                           Response::Normal}));
  const QStringList expected = {kSensitiveTip, kSensitiveTip, kSensitiveDialogTip, kSensitiveTip};
  QStringList event_texts;
  for (const auto& event : ResponsesOf(Response::FailEvent)) event_texts.append(event.getFailMsg());
  EXPECT_EQ(event_texts, expected);
  EXPECT_EQ(FailMessages(), expected);
}

TEST_F(FailureTipsTest, RepeatsAreCountedPerStatusAndKeepTheirOwnTip) {
  Report(24, StatusCode::NOT_FOUND);
  Report(24, StatusCode::NOT_FOUND);
  // Placed between the NOT_FOUND reports on purpose. One counter for all statuses would escalate
  // this third report, and a counter reset by a change of status would not escalate the next
  // NOT_FOUND, which is the third of its kind.
  Report(24, StatusCode::FAILED_PRECONDITION);
  EXPECT_EQ(FailEventLevels(), (QList<int>{Response::Normal, Response::Normal, Response::Normal}));
  Report(24, StatusCode::NOT_FOUND);
  EXPECT_EQ(FailEventLevels().back(), Response::Escalated);
  EXPECT_EQ(ResponsesOf(Response::FailEvent).back().getFailMsg(), kSuspendedTip);
}

TEST_F(FailureTipsTest, ASuspendedSingerIsNamed) {
  // The name is reached in steps: the fragment's track 5 leads through track_singers to the hash
  // id "singer-7", and the catalogue gives the singer for that id. Both places must use the same
  // id or no name is found.
  auto singer = std::make_shared<AISinger>();
  singer->setHashId("singer-7");
  singer->setName("晓雨");
  singers_.AddSinger(singer);
  state_.target.track_singers.insert(5, "singer-7");
  PatternID id(3);
  id.track_id.track_ptr_id = 5;
  const auto fragment = test::MakeFragment({0.5}, id);
  Report(26, StatusCode::NOT_FOUND, fragment.get());
  EXPECT_EQ(FailMessages(), QStringList{kSuspendedTip + "晓雨"});
  EXPECT_EQ(Reasons(), QStringList{"用户如下歌手已暂停使用：晓雨"});
}

TEST_F(FailureTipsTest, AVoiceTheServiceDoesNotSingShowsAndLogsTheServicesReason) {
  test::LogCapture logs;
  const QString reason = QStringLiteral("歌手不存在：本地合成服务没有音色 \"voice-9\"");
  // Repeats the steps of Report by hand, since that has no parameter for the service's own error
  // text. No fragment is passed either, so there is no singer to name and the reason is shown in
  // brackets instead.
  state_.interrupt_flag = false;
  Measure();
  handler_.handle(state_,
                  Request(Request::Shutdown, {{rendering_keys::kErrorCode, 26},
                                              {rendering_keys::kGrpcCode, StatusCode::NOT_FOUND},
                                              {rendering_keys::kSysErrorInfo, reason}}));
  const QString shown = kSuspendedTip + "（" + reason + "）";
  EXPECT_EQ(FailMessages(), QStringList{shown});
  ASSERT_EQ(ResponsesOf(Response::FailEvent).size(), 1);
  EXPECT_EQ(ResponsesOf(Response::FailEvent).front().getFailMsg(), shown);
  EXPECT_TRUE(logs.Contains(google::GLOG_INFO, "服务原因：" + reason.toStdString()));
}

TEST_F(FailureTipsTest, AnExpiredLoginShowsNothingAndAsksForAForcedRefresh) {
  Report(22, StatusCode::UNAUTHENTICATED);
  // A FailMessage is still sent, but with an empty text; no dialog event goes with it.
  EXPECT_EQ(FailMessages(), QStringList{QString()});
  EXPECT_TRUE(ResponsesOf(Response::FailEvent).isEmpty());
  EXPECT_EQ(refreshes_, (QList<std::pair<bool, bool>>{{true, false}}));
  EXPECT_EQ(Reasons(), QStringList{"用户Token过期，grpc code：UNAUTHENTICATED"});
  EXPECT_EQ(Restarts(), 0);
}

TEST_F(FailureTipsTest, AnUnavailableServiceIsRestartedAtMostOncePerMinute) {
  // Within the first minute of the diagnosis nothing restarts.
  Report(22, StatusCode::UNAVAILABLE);
  EXPECT_EQ(FailMessages(), QStringList{kNetworkTip});
  EXPECT_EQ(Restarts(), 0);
  // 61 seconds after the start the first minute is over, so the next failure may restart the
  // service.
  now_ += std::chrono::seconds(61);
  Report(22, StatusCode::UNAVAILABLE);
  ASSERT_EQ(Restarts(), 1);
  const auto& restart = requests_.back().getParameter();
  const QString endpoint = diagnosis_.default_endpoint();
  EXPECT_EQ(restart.value(rendering_keys::kBaseMetaUrl).toString(), endpoint);
  EXPECT_EQ(restart.value(rendering_keys::kAdditionMetaUrl).toString(), endpoint);
  EXPECT_EQ(restart.value(rendering_keys::kWaveUrl).toString(), endpoint);
  EXPECT_FALSE(restart.value(rendering_keys::kClearCache).toBool());
  // Counts from the restart just made: 59 seconds is too early, and the 2 seconds added further
  // down bring it to 61. The status changes to INTERNAL in between, which shows that the wait is
  // shared by both statuses.
  now_ += std::chrono::seconds(59);
  Report(24, StatusCode::INTERNAL);
  EXPECT_EQ(Restarts(), 1);
  now_ += std::chrono::seconds(2);
  Report(24, StatusCode::INTERNAL);
  EXPECT_EQ(Restarts(), 2);
  // UNAVAILABLE is 14 and INTERNAL is 13. Two INTERNAL failures were reported, yet a single line
  // for 13 follows the one for 14.
  EXPECT_TRUE(diagnosis_.diagnosis().endsWith("\ngrpc error code: 14;\ngrpc error code: 13;\n"));
}

TEST_F(FailureTipsTest, TheDiagnosisStopsRestartingAfterTwentyOne) {
  for (int i = 0; i < 25; ++i) {
    // Each step goes a second past the interval, so the waiting time never holds a restart back
    // and only the cap can. The 25 rounds must stay above kMaxRestarts for the cap to be reached.
    now_ += DiagnosisCenter::kRestartInterval + std::chrono::seconds(1);
    diagnosis_.RetryConnect(StatusCode::UNAVAILABLE);
  }
  EXPECT_EQ(Restarts(), DiagnosisCenter::kMaxRestarts);
  EXPECT_EQ(diagnosis_.restarts(), DiagnosisCenter::kMaxRestarts);
  EXPECT_TRUE(diagnosis_.diagnosis().endsWith("\ngrpc error code: 14;\n"));
}

TEST_F(FailureTipsTest, ABurstOfFailuresGivesOneFailMessage) {
  Fragment(1, 1, 10);
  // Raises the interrupt flag, which is why the second report is sent without Report: that would
  // lower the flag again. Code 11 without a status brings no FailEvent, so the one counted below
  // belongs to the second report, whose status 9 is FAILED_PRECONDITION.
  Report(11, kNoStatus);
  Fragment(1, 1, 11);
  // The second report arrives while the first one's interrupt is in force.
  handler_.handle(state_, Request(Request::Shutdown, {{rendering_keys::kErrorCode, 21},
                                                      {rendering_keys::kGrpcCode, 9}}));
  EXPECT_EQ(FailMessages(), QStringList{"设置Audio音频失败，请重试"});
  // Its dialog tip is still counted and sent; the work queued since is left alone.
  EXPECT_EQ(ResponsesOf(Response::FailEvent).size(), 1);
  EXPECT_EQ(Waiting(), QList<uint64_t>{11});
}

// The keys added to a user interrupt and the hash ids that must survive it, both in the queue and
// among the running tasks.
struct TargetCase {
  const char* name;
  QMap<QString, QVariant> targets;
  QList<uint64_t> left;
  bool interrupts_everything;
};

class InterruptTargetTest : public FailureTipsTest,
                            public ::testing::WithParamInterface<TargetCase> {};

TEST_P(InterruptTargetTest, RemovesExactlyTheNamedWork) {
  // Track 1 holds patterns 1 and 2, track 2 pattern 3.
  Fragment(1, 1, 10);
  Fragment(1, 2, 20);
  Fragment(2, 3, 30);
  QMap<QString, QVariant> parameters = GetParam().targets;
  parameters.insert(rendering_keys::kErrorCode, kUserInterruptCode);
  Measure();
  handler_.handle(state_, Request(Request::Shutdown, parameters));
  EXPECT_EQ(Waiting(), GetParam().left);
  // The queue lists hashes in the order they were added, the running map in ascending order. One
  // expected list fits both because the fragments are added as 10, 20, 30.
  EXPECT_EQ(Running(), GetParam().left);
  EXPECT_EQ(state_.interrupt_flag, GetParam().interrupts_everything);
  EXPECT_EQ(ResponsesOf(Response::Interrupted).size(), 1);
  EXPECT_TRUE(ResponsesOf(Response::FailMessage).isEmpty());
  // A user interrupt drops the measurement, a limited one leaves it running: neither sends.
  EXPECT_TRUE(TakeAnalytics().isEmpty());
}

// A track id of -1 names no track, so OnePattern goes by pattern 2 and removes 20. When a valid
// track is given the pattern is ignored: track 2 with pattern 1 removes 30, and 10 stays although
// it belongs to pattern 1.
INSTANTIATE_TEST_SUITE_P(
    Targets, InterruptTargetTest,
    ::testing::Values(
        TargetCase{"Everything", {}, {}, true},
        TargetCase{"OneTrack", {{rendering_keys::kTargetTrackId, 1}}, {30}, false},
        TargetCase{"OnePattern",
                   {{rendering_keys::kTargetTrackId, -1}, {rendering_keys::kTargetPatternId, 2}},
                   {10, 30},
                   false},
        TargetCase{"TrackWinsOverPattern",
                   {{rendering_keys::kTargetTrackId, 2}, {rendering_keys::kTargetPatternId, 1}},
                   {10, 20},
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// The first request raises the flag. The second then sends no Interrupted response and leaves
// fragment 10, queued between the two, where it is.
TEST_F(FailureTipsTest, AnInterruptInForceAbsorbsTheNextOne) {
  handler_.handle(state_, Request(Request::Shutdown, {{rendering_keys::kErrorCode, 1}}));
  Fragment(1, 1, 10);
  handler_.handle(state_, Request(Request::Shutdown, {{rendering_keys::kErrorCode, 1}}));
  EXPECT_EQ(ResponsesOf(Response::Interrupted).size(), 1);
  EXPECT_EQ(Waiting(), QList<uint64_t>{10});
}

}  // namespace
}  // namespace cantiva
