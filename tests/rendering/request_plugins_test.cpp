/*
 * Runs the base, addition, rap and wave request plugins against a local synth server and checks
 * what each sends, stores and reports. A plugin fills its own reply slot on the shared fragment
 * and writes its result into a ServiceCallOutcome. The order matters: the addition and wave
 * requests need earlier replies, so the sequence is base, addition, wave. A filled slot makes the
 * base plugin skip its call, which is why a test that repeats the sequence empties the slots
 * first.
 */
#include <gtest/gtest.h>

#include "ai/engine/score_util.h"
#include "ai/engine/split_util.h"
#include "ai/engine/synth_channel.h"
#include "audio/ai/fragment.h"
#include "fastspeech_singing_v3.pb.h"
#include "local_synth_service.h"
#include "models/rendering/engine_fragment_factory.h"
#include "models/rendering/in_flight_calls.h"
#include "models/rendering/plugins/wr_request_addition_meta_data_plugin.h"
#include "models/rendering/plugins/wr_request_base_meta_data_plugin.h"
#include "models/rendering/plugins/wr_request_rap_meta_data_plugin.h"
#include "models/rendering/plugins/wr_request_wave_data_plugin.h"
#include "monotonic_deadline.h"
#include "song_builder.h"
#include "util/pinyin/pinyin.h"

namespace cantiva {
namespace {

using synth::SynthMethod;

class RequestPluginsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Pinyin::StartLoading().waitForFinished(); }

  void SetUp() override {
    server_ = test::StartLocalSynthService();
    ASSERT_TRUE(server_);
    stub_ = std::make_shared<SynthStub>(CreateSynthChannel(server_->address(), {}));
    // The second note starts where the first ends (480 + 480 = 960), so the split gives the single
    // fragment asserted below.
    auto song = test::MakeSingSong({{480, 480, 60, "我"}, {960, 480, 64, "爱"}});
    song.work->MarkAllNotes();
    const auto score = ScoreUtil::ParseScore(song.work, song.pattern);
    const auto fragments = SplitUtil::TransferFragment(score, SplitUtil::SplitFragment(score));
    ASSERT_EQ(fragments.size(), 1);
    fragment_ = fragments.front();
  }

  // The env refers to the fixture's calls_, so CancelAll() there reaches a call started with it.
  // Tests do not hold mutex_ when they call a plugin.
  ServiceCallEnv Env(std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
    return ServiceCallEnv{mutex_, calls_, deadline};
  }

  // The metadata of the recorded calls of `method`.
  std::vector<std::multimap<std::string, std::string>> MetadataOf(SynthMethod method) const {
    std::vector<std::multimap<std::string, std::string>> found;
    for (const auto& call : server_->control().calls()) {
      if (call.method == method) found.push_back(call.metadata);
    }
    return found;
  }

  // Does not stop at a failure, and a later failure overwrites an earlier one: if the base call
  // failed, the outcome would end at 25, from the wave request. Callers assert error_code before
  // they touch the replies.
  void SingAll(ServiceCallOutcome& outcome) {
    WRRequestBaseMetaDataPlugin().RequestBaseMetaData("trace-1", stub_, fragment_, Env(), outcome);
    WRRequestAdditionMetaDataPlugin().RequestAdditionMetaData("trace-1", stub_, fragment_, Env(),
                                                              outcome);
    WRRequestWaveDataPlugin().RequestWaveData("trace-1", stub_, fragment_, Env(), outcome);
  }

  // Declared before stub_ and so destroyed after it: the server is still there when the fixture
  // drops its stub.
  std::unique_ptr<synth::SynthServer> server_;
  std::shared_ptr<SynthStub> stub_;
  std::shared_ptr<FragmentFeature> fragment_;
  std::mutex mutex_;
  InFlightCalls calls_;
};

TEST_F(RequestPluginsTest, EveryCallCarriesTheMetadataAndLyricsGoOnlyWithTheBaseCall) {
  ServiceCallOutcome outcome;
  SingAll(outcome);
  ASSERT_EQ(outcome.error_code, 0);
  EXPECT_TRUE(fragment_->base_reply_);
  EXPECT_TRUE(fragment_->addition_reply_);
  ASSERT_TRUE(fragment_->wave_reply_);
  EXPECT_FALSE(fragment_->wave_reply_->wavedata().empty());

  // Plain gRPC metadata values must be ASCII, so the lyrics travel as Base64 of their UTF-8 bytes.
  const std::string lyrics = QByteArray("我爱").toBase64().toStdString();
  const struct {
    SynthMethod method;
    bool lyrics;
  } cases[] = {{SynthMethod::kFetchBaseMetadataInput, true},
               {SynthMethod::kFetchAdditionMetadata, false},
               {SynthMethod::kFetchWave, false}};
  for (const auto& c : cases) {
    const auto metadata = MetadataOf(c.method);
    ASSERT_EQ(metadata.size(), 1u);
    const auto& entries = metadata.front();
    EXPECT_EQ(entries.find("application-version-code")->second, "40");
    EXPECT_EQ(entries.find("partner-id")->second, "656");
    EXPECT_EQ(entries.find("trace-id")->second, "trace-1");
    EXPECT_EQ(entries.count("pattern-info"), c.lyrics ? 1u : 0u);
    if (c.lyrics) {
      EXPECT_EQ(entries.find("pattern-info")->second, lyrics);
    }
  }
}

TEST_F(RequestPluginsTest, TheSungAudioDecodesIntoAnEngineFragment) {
  ServiceCallOutcome outcome;
  SingAll(outcome);
  ASSERT_EQ(outcome.error_code, 0);
  EngineFragmentAudio audio;
  // This pointer shares ownership of the whole reply but points at its wave data, so the bytes
  // stay alive without being copied.
  audio.encoded = std::shared_ptr<const std::string>(fragment_->wave_reply_,
                                                     &fragment_->wave_reply_->wavedata());
  audio.start = fragment_->GetStartInSec();
  // The fragment's end includes a tail that the audio leaves out. The expected frame count follows
  // from the rest: 1.5 s would give 48000 * 1.5 = 72000 frames.
  audio.end = fragment_->GetEndInSec() - FragmentFeature::kTailSeconds;
  audio.sample_rate = 48000;
  const auto decoded = MakeEngineFragment(audio);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->frames(), static_cast<int64_t>(48000 * (audio.end - audio.start)));
  bool sounds = false;
  for (int64_t i = 0; i < decoded->frames(); ++i) sounds |= decoded->sample(i) != 0.0f;
  EXPECT_TRUE(sounds);
}

TEST_F(RequestPluginsTest, AFilledSlotMakesNoCall) {
  const auto cached = std::make_shared<Nesko::Singing::MetadataReply>();
  fragment_->base_reply_ = cached;
  ServiceCallOutcome outcome;
  WRRequestBaseMetaDataPlugin().RequestBaseMetaData("t", stub_, fragment_, Env(), outcome);
  EXPECT_EQ(outcome.error_code, 0);
  EXPECT_EQ(fragment_->base_reply_, cached);
  EXPECT_TRUE(server_->control().calls().empty());
}

TEST_F(RequestPluginsTest, ARapFragmentGoesToTheRapMethodWithItsLyrics) {
  fragment_->is_rap_ = true;
  ServiceCallOutcome outcome;
  WRRequestRapMetaDataPlugin().RequestRapMetaData("t", stub_, fragment_, Env(), outcome);
  EXPECT_EQ(outcome.error_code, 0);
  EXPECT_TRUE(fragment_->rap_reply_);
  EXPECT_FALSE(fragment_->base_reply_);
  const auto metadata = MetadataOf(SynthMethod::kFetchRapMetadata);
  ASSERT_EQ(metadata.size(), 1u);
  EXPECT_EQ(metadata.front().count("pattern-info"), 1u);
}

TEST_F(RequestPluginsTest, ContextsGiveUpAfterThirtySeconds) {
  test::ExpectMonotonicDeadline(
      [&] { return MakeRequestContext("t", WRRequestWaveDataPlugin::kKey, fragment_); },
      std::chrono::seconds(30));
}

TEST_F(RequestPluginsTest, AnAnswerAfterTheDeadlineGivesEachCallItsCode) {
  const struct {
    SynthMethod method;
    int expected_code;
  } cases[] = {{SynthMethod::kFetchBaseMetadataInput, 22},
               {SynthMethod::kFetchAdditionMetadata, 24},
               {SynthMethod::kFetchWave, 26}};
  for (const auto& c : cases) {
    // Drops the delay of the round before. Otherwise the base call would still time out in the
    // second round and give 22 instead of 24.
    server_->control().ClearScript();
    // The reply is due long after the 3 s limit set below, while the calls without a delay have
    // those 3 s to finish.
    server_->control().SetDelay(c.method, std::chrono::seconds(31));
    fragment_->base_reply_.reset();
    fragment_->addition_reply_.reset();
    fragment_->wave_reply_.reset();
    ServiceCallOutcome outcome;
    const auto env = Env(std::chrono::milliseconds(3000));
    WRRequestBaseMetaDataPlugin().RequestBaseMetaData("t", stub_, fragment_, env, outcome);
    // Stopping at the first failure keeps the code of the delayed call: after a base timeout the
    // addition request would replace 22 with 23.
    if (outcome.error_code == 0) {
      WRRequestAdditionMetaDataPlugin().RequestAdditionMetaData("t", stub_, fragment_, env,
                                                                outcome);
    }
    if (outcome.error_code == 0) {
      WRRequestWaveDataPlugin().RequestWaveData("t", stub_, fragment_, env, outcome);
    }
    EXPECT_EQ(outcome.error_code, c.expected_code);
    EXPECT_EQ(outcome.status_code, grpc::StatusCode::DEADLINE_EXCEEDED);
    EXPECT_FALSE(outcome.error_text.isEmpty());
  }
  // The failed slot stays empty, so a later task asks again.
  EXPECT_FALSE(fragment_->wave_reply_);
}

TEST_F(RequestPluginsTest, AMissingBaseReplyFailsTheBuildWithoutACall) {
  ServiceCallOutcome outcome;
  WRRequestAdditionMetaDataPlugin().RequestAdditionMetaData("t", stub_, fragment_, Env(), outcome);
  // The request cannot be built, so nothing is sent and the status stays OK; only the code tells
  // of the failure.
  EXPECT_EQ(outcome.error_code, 23);
  EXPECT_EQ(outcome.status_code, grpc::StatusCode::OK);
  WRRequestWaveDataPlugin().RequestWaveData("t", stub_, fragment_, Env(), outcome);
  EXPECT_EQ(outcome.error_code, 25);
  EXPECT_TRUE(server_->control().calls().empty());
}

TEST_F(RequestPluginsTest, CancellingStopsACallOnTheWire) {
  server_->control().SetDelay(SynthMethod::kFetchBaseMetadataInput, std::chrono::seconds(30));
  ServiceCallOutcome outcome;
  // The plugin call below blocks until its call ends, so the cancelling needs a thread of its own.
  // It waits until the server has recorded the call, so that there is one on the wire to stop.
  std::thread canceller([this] {
    while (server_->control().calls().empty()) std::this_thread::yield();
    calls_.CancelAll();
  });
  WRRequestBaseMetaDataPlugin().RequestBaseMetaData("t", stub_, fragment_, Env(), outcome);
  canceller.join();
  // A cancelled call has the same code as one that timed out; only status_code tells them apart.
  EXPECT_EQ(outcome.error_code, 22);
  EXPECT_EQ(outcome.status_code, grpc::StatusCode::CANCELLED);
}

}  // namespace
}  // namespace cantiva
