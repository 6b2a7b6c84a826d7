/*
 * Sends requests to a running rendering provider and checks the answers it gives, the calls that
 * reach a local synth server and the fragments that end up in the engine. A test adds its
 * patterns, starts the provider, sends a request and waits for the answer that closes it. Answers
 * pile up in responses_, so a test that wants only those to a later request clears the list first.
 * The provider's state is shared with its rendering work, so tests that read it directly lock
 * rendering_mutex.
 */
#include <QTest>
#include <algorithm>

#include "models/config/app_config_center.h"
#include "models/rendering/work_rendering_keys.h"
#include "models/rendering/wr_shutdown_handler.h"
#include "provider_fixture.h"

namespace cantiva {
namespace {

using Request = WorkRenderingRequestEvent;
using Response = WorkRenderingResponseEvent;
using synth::SynthMethod;

class RequestHandlingTest : public test::ProviderFixture {
 protected:
  // Two patterns of two notes each, an empty bar apart.
  void AddTwoPatterns() {
    first_ = AddPattern({{0, 480, 60, "我"}, {480, 480, 64, "爱"}}, 0, 7);
    second_ = AddPattern({{0, 480, 67, "你"}, {480, 480, 65, "们"}}, 9600, 8);
  }

  QList<int> Types() const {
    QList<int> types;
    for (const auto& response : responses_) types.append(response.getType());
    return types;
  }

  // How many fragments a pattern splits into is left open here, so tests read the count after a
  // render and build their expectations from it. Both patterns must exist.
  int FragmentCount() {
    return static_cast<int>(PatternFragments(first_->pattern_id()).size() +
                            PatternFragments(second_->pattern_id()).size());
  }

  int Calls() const { return static_cast<int>(server_->control().calls().size()); }

  // The counter belongs to an application-wide instance and can start at any value, so tests
  // compare it with a reading taken beforehand.
  static int ExportCount() {
    return AppConfigCenter::instance()->ExportSettingSnapshot().getExportNum();
  }

  std::shared_ptr<SingPattern> first_;
  std::shared_ptr<SingPattern> second_;
};

TEST_F(RequestHandlingTest, PlayingRendersEachFragmentOnceAndAgainWithoutCalls) {
  AddTwoPatterns();
  StartProvider();
  Send(Request::Singing);
  ASSERT_TRUE(WaitForTheWholeWorkSung());
  const int fragments = FragmentCount();
  ASSERT_GE(fragments, 2);
  // The last fragments' done events and the all-done event may arrive in either order; each
  // arrives exactly once.
  QList<int> types = Types();
  // With two fragments the list holds five answers: Blocking, UnBlocking, and then two
  // SingingFragmentDone and one AllSingingDone in any order. Only the first two are compared by
  // position.
  ASSERT_GE(types.size(), 2);
  EXPECT_EQ(types.mid(0, 2), (QList<int>{Response::Blocking, Response::UnBlocking}));
  QList<int> expected_rest;
  for (int i = 0; i < fragments; ++i) expected_rest.append(Response::SingingFragmentDone);
  expected_rest.append(Response::AllSingingDone);
  QList<int> rest = types.mid(2);
  // Sorting both lists drops the order but keeps the counts, so a missing or repeated answer still
  // fails.
  std::sort(rest.begin(), rest.end());
  std::sort(expected_rest.begin(), expected_rest.end());
  EXPECT_EQ(rest, expected_rest);
  EXPECT_LE(server_->control().peak_concurrency(), 6);
  EXPECT_FALSE(first_->dirty());
  EXPECT_FALSE(second_->dirty());

  // The second play finds both patterns clean: it reports no fragment as done, and the call count
  // must stay where it was.
  const int calls = Calls();
  responses_.clear();
  Send(Request::Singing);
  ASSERT_TRUE(WaitForResponses(Response::AllSingingDone));
  EXPECT_EQ(Types(),
            (QList<int>{Response::Blocking, Response::UnBlocking, Response::AllSingingDone}));
  EXPECT_EQ(Calls(), calls);
}

TEST_F(RequestHandlingTest, AnExportSendsNoBlockingAnswersAndCountsOneExport) {
  AddTwoPatterns();
  StartProvider();
  const int exports = ExportCount();
  // The value is false, yet the checks below expect an export: it is the key's presence that marks
  // the request, not its value.
  Send(Request::Singing, {{rendering_keys::kExportAudio, false}});
  ASSERT_TRUE(WaitForTheWholeWorkSung());
  EXPECT_EQ(CountResponses(Response::Blocking), 0);
  EXPECT_EQ(CountResponses(Response::UnBlocking), 0);
  EXPECT_EQ(ExportCount(), exports + 1);

  // Everything is rendered now: the export is answered at once and not counted.
  responses_.clear();
  Send(Request::Singing, {{rendering_keys::kExportAudio, true}});
  ASSERT_TRUE(WaitForResponses(Response::AllSingingDone));
  EXPECT_EQ(Types(), QList<int>{Response::AllSingingDone});
  EXPECT_EQ(ExportCount(), exports + 1);
}

TEST_F(RequestHandlingTest, AMissingSingerStopsTheRequest) {
  AddTwoPatterns();
  // One unknown singer is enough to stop the whole request: first_ keeps its valid singer, yet no
  // call goes out for it either.
  second_->set_singer_id("nobody");
  StartProvider();
  Send(Request::Parameter);
  ASSERT_TRUE(WaitForResponses(Response::FailMessage));
  EXPECT_EQ(Types(), (QList<int>{Response::Blocking, Response::FailMessage}));
  EXPECT_EQ(responses_.back().getFailMsg(), "歌手不存在，请尝试更换歌手后再进行创作");
  EXPECT_TRUE(Idle());
  EXPECT_EQ(Calls(), 0);
}

TEST_F(RequestHandlingTest, DuringALoginRefreshPlayIsUnblockedAndAnExportFails) {
  AddTwoPatterns();
  account_->setIsRefreshing(true);
  StartProvider();
  Send(Request::Singing);
  // Waiting here keeps the two answers apart: the play gets UnBlocking with no Blocking before it,
  // and only then is the export sent and refused.
  ASSERT_TRUE(WaitForResponses(Response::UnBlocking));
  Send(Request::Singing, {{rendering_keys::kExportAudio, true}});
  ASSERT_TRUE(WaitForResponses(Response::FailMessage));
  EXPECT_EQ(Types(), (QList<int>{Response::UnBlocking, Response::FailMessage}));
  EXPECT_EQ(responses_.back().getFailMsg(), kRequestFailedTip);
  EXPECT_EQ(Calls(), 0);
  // Both requests were dropped, so the patterns are still to be rendered.
  EXPECT_TRUE(QTest::qWaitFor([&] { return first_->dirty() && second_->dirty(); }));
}

TEST_F(RequestHandlingTest, AnInterruptedFragmentsReplyNeverReachesTheWork) {
  AddTwoPatterns();
  // The delay holds the wave replies back, and the wait for a recorded wave call makes sure that
  // the shutdown arrives while one is under way.
  server_->control().SetDelay(SynthMethod::kFetchWave, std::chrono::milliseconds(400));
  StartProvider();
  Send(Request::Singing);
  ASSERT_TRUE(QTest::qWaitFor([&] { return CallsOf(SynthMethod::kFetchWave) > 0; }));
  Send(Request::Shutdown, {{rendering_keys::kErrorCode, kUserInterruptCode}});
  ASSERT_TRUE(WaitForResponses(Response::Interrupted));
  EXPECT_TRUE(Idle());
  // Long enough for the delayed replies to come back.
  QTest::qWait(800);
  EXPECT_EQ(engine_.added(), 0);
  EXPECT_EQ(CountResponses(Response::SingingFragmentDone), 0);
  EXPECT_EQ(CountResponses(Response::AllSingingDone), 0);
  EXPECT_EQ(CountResponses(Response::FailMessage), 0);
}

TEST_F(RequestHandlingTest, AReleaseEmptiesTheCacheAndTheEngine) {
  AddTwoPatterns();
  StartProvider();
  Send(Request::Singing);
  ASSERT_TRUE(WaitForResponses(Response::AllSingingDone));
  ASSERT_FALSE(engine_.FragmentsOf(test::kEngineTrackId, 7).isEmpty());
  Send(Request::Release);
  ASSERT_TRUE(WaitForResponses(Response::Released));
  EXPECT_EQ(responses_.back().getType(), Response::Released);
  // Taken only after the wait: the rendering side needs this mutex too, and holding it while
  // waiting could keep the answer from coming.
  std::lock_guard lock(state().rendering_mutex);
  EXPECT_EQ(state().result_cache.size(), 0);
  EXPECT_TRUE(state().pattern_fragment_lists.isEmpty());
  EXPECT_TRUE(engine_.FragmentsOf(test::kEngineTrackId, 7).isEmpty());
}

TEST_F(RequestHandlingTest, AnAddressChangeWithoutClearingMovesOnlyTheWaveCalls) {
  AddTwoPatterns();
  // A second server takes the wave calls, so the two call records show where each method went.
  // With n fragments it must hold n wave calls and nothing else.
  const auto wave_server = test::StartLocalSynthService();
  ASSERT_TRUE(wave_server);
  StartProvider();
  Send(Request::ChangeUrl,
       {{rendering_keys::kWaveUrl, QString::fromStdString(wave_server->address())},
        {rendering_keys::kClearCache, false}});
  Send(Request::Singing);
  ASSERT_TRUE(WaitForResponses(Response::AllSingingDone));
  const int fragments = FragmentCount();
  for (const auto& call : wave_server->control().calls()) {
    EXPECT_EQ(call.method, SynthMethod::kFetchWave);
  }
  EXPECT_EQ(static_cast<int>(wave_server->control().calls().size()), fragments);
  EXPECT_EQ(CallsOf(SynthMethod::kFetchWave), 0);
  EXPECT_EQ(CallsOf(SynthMethod::kFetchBaseMetadataInput), fragments);
  EXPECT_EQ(CallsOf(SynthMethod::kFetchAdditionMetadata), fragments);
}

TEST_F(RequestHandlingTest, AnAddressChangeClearsEverythingUnlessTold) {
  AddTwoPatterns();
  StartProvider();
  Send(Request::Singing);
  ASSERT_TRUE(WaitForResponses(Response::AllSingingDone));
  std::shared_ptr<SynthStub> stub;
  {
    // The block ends the lock before the next request is sent and waited for. The later comparison
    // is by pointer, so a stub rebuilt for the same address would fail it.
    std::lock_guard lock(state().rendering_mutex);
    stub = state().stubs.value(kWaveStubKey);
  }
  // No address key: everything is released, the stubs stay.
  Send(Request::ChangeUrl);
  ASSERT_TRUE(QTest::qWaitFor([&] { return PatternFragments(first_->pattern_id()).isEmpty(); }));
  std::lock_guard lock(state().rendering_mutex);
  EXPECT_EQ(state().result_cache.size(), 0);
  EXPECT_TRUE(state().interrupt_flag);
  EXPECT_EQ(state().stubs.value(kWaveStubKey), stub);
  EXPECT_TRUE(engine_.FragmentsOf(test::kEngineTrackId, 7).isEmpty());
}

// The engine refuses the cached audio of the second pattern: that pattern stays clean (it
// was taken up and its fragments keep what they have), the pattern after it is still to be
// rendered, and the user sees the engine's tip.
TEST_F(RequestHandlingTest, AnEngineRefusalLeavesTheAbortedPatternCleanAndTheRestDirty) {
  first_ = AddPattern({{0, 480, 60, "我"}}, 0, 7);
  StartProvider();
  Send(Request::Singing);
  ASSERT_TRUE(WaitForTheWholeWorkSung());
  const auto other_track = test::AddSingTrack(*work_, test::kTestSingerId);
  // The twin repeats the pitch and lyric of the note in first_, so the audio cached by the first
  // play serves it and goes straight to the refusing engine.
  const auto twin = test::AddSingPattern(*other_track, 0, 4 * 1920, {{0, 480, 60, "我"}});
  twin->pattern_id().audio_track_id = test::kEngineTrackId;
  twin->pattern_id().audio_pattern_id = 9;
  const auto after = test::AddSingPattern(*other_track, 9600, 4 * 1920, {{0, 480, 62, "爱"}});
  after->pattern_id().audio_track_id = test::kEngineTrackId;
  after->pattern_id().audio_pattern_id = 10;
  work_->MarkAllNotes();
  engine_.refuse = true;
  responses_.clear();
  Send(Request::Singing);
  ASSERT_TRUE(WaitForResponses(Response::FailMessage));
  EXPECT_EQ(responses_.back().getFailMsg(), "设置Audio音频失败，请重试");
  EXPECT_FALSE(twin->dirty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return after->dirty(); }));
  EXPECT_FALSE(first_->dirty());
}

}  // namespace
}  // namespace cantiva
