#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ai/engine/score_util.h"
#include "ai/engine/split_util.h"
#include "ai/engine/synth_service_client.h"
#include "ai/engine/synth_util.h"
#include "audio_probe.h"
#include "fastspeech_singing_v3.pb.h"
#include "local_synth_service.h"
#include "song_builder.h"
#include "util/line_util.h"
#include "util/pinyin/pinyin.h"

namespace cantiva {
namespace {

using namespace Nesko::Singing;

double Cents(double measured, double expected) { return 1200.0 * std::log2(measured / expected); }

class SynthEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Pinyin::StartLoading().waitForFinished();
    server_ = test::StartLocalSynthService();
    ASSERT_TRUE(server_);
    client_ = std::make_unique<SynthServiceClient>(server_->address(), SynthChannelSettings{});
    // C4, E4 and G4 for half a second each from 0.5 s on (120 BPM).
    song_ = test::MakeSingSong({{480, 480, 60, "我"}, {960, 480, 64, "爱"}, {1440, 480, 67, "你"}});
    // Readings as the lyric editor gives them, through the lyric tables.
    for (int i = 0; i < song_.pattern->NoteCount(); ++i) {
      const auto note = song_.pattern->GetNote(i);
      note->set_pronouncing(QString::fromUtf8(Pinyin::ToPinyin(note->lyric())));
    }
    song_.work->MarkAllNotes();
    const auto score = ScoreUtil::ParseScore(song_.work, song_.pattern);
    features_ = SplitUtil::TransferFragment(score, SplitUtil::SplitFragment(score));
  }

  // Base, addition and wave calls for the fragment, each reply attached as it arrives.
  void Sing(const std::shared_ptr<FragmentFeature>& fragment, WaveReply* wave) {
    const SynthCallInfo info{fragment->get_fragment_lyrics(), "trace"};
    SingingBaseMetadataRequest base_request;
    ASSERT_EQ(SynthUtil::CreateBaseMetadataRequest(base_request, fragment), 0);
    fragment->base_reply_ = std::make_shared<MetadataReply>();
    ASSERT_TRUE(
        client_->FetchBaseMetadataInput(info, base_request, fragment->base_reply_.get()).ok());
    SingingAdditionMetadataRequest addition_request;
    ASSERT_EQ(SynthUtil::CreateAdditionMetadataRequest(addition_request, fragment), 0);
    fragment->addition_reply_ = std::make_shared<MetadataReply>();
    ASSERT_TRUE(
        client_->FetchAdditionMetadata(info, addition_request, fragment->addition_reply_.get())
            .ok());
    SingingRequest wave_request;
    ASSERT_EQ(SynthUtil::CreateWaveRequest(wave_request, fragment, "WAV"), 0);
    ASSERT_TRUE(client_->FetchWave(info, wave_request, wave).ok());
  }

  std::unique_ptr<synth::SynthServer> server_;
  std::unique_ptr<SynthServiceClient> client_;
  test::SingSong song_;
  QList<std::shared_ptr<FragmentFeature>> features_;
};

TEST_F(SynthEndToEndTest, StoresAndAudioFollowTheNotes) {
  ASSERT_EQ(features_.size(), 1);
  const auto& fragment = features_.front();
  EXPECT_EQ(fragment->get_fragment_lyrics(), "我爱你");
  WaveReply wave;
  Sing(fragment, &wave);

  Work& work = *song_.work;
  work.ResetParams();
  work.AddBaseParameter(fragment);
  work.AddAdditionParameter(fragment);
  const PatternID& id = song_.pattern->pattern_id();
  // Mid-note ticks carry the note's pitch (key-row value: the key plus one half).
  for (const auto& [tick, key] : {std::pair{720, 60}, std::pair{1200, 64}, std::pair{1680, 67}}) {
    EXPECT_NEAR(work.GetValue(id, CurveType::kPitch, tick), key + 0.5, 0.05) << tick;
    EXPECT_GE(work.GetValue(id, CurveType::kPower, tick), 0.0f) << tick;
  }

  const auto audio = test::DecodeAudio(wave.wavedata());
  ASSERT_TRUE(audio);
  // The clip starts at the fragment's first frame: 0.8 s before the first note.
  const double lead = 0.8;
  for (const auto& [start, key] : {std::pair{0.0, 60}, std::pair{0.5, 64}, std::pair{1.0, 67}}) {
    const double expected = LineUtil::GetF0(key + 0.5);
    const double measured = test::EstimatePitchHz(*audio, lead + start + 0.15, lead + start + 0.35);
    EXPECT_LT(std::abs(Cents(measured, expected)), 15.0) << key << " " << measured;
  }
}

// The local service answers each sung syllable with the three phone ids it was sent, so its
// reply shows what reached it: wo = wu o_h o_h, ai = ga a_h eh_h, ni = ni i_h i_h.
TEST_F(SynthEndToEndTest, LyricsReachTheServiceAsTheirPhoneIds) {
  ASSERT_EQ(features_.size(), 1);
  const auto& fragment = features_.front();
  SingingBaseMetadataRequest request;
  ASSERT_EQ(SynthUtil::CreateBaseMetadataRequest(request, fragment), 0);
  MetadataReply reply;
  ASSERT_TRUE(client_->FetchBaseMetadataInput({}, request, &reply).ok());
  constexpr int kSilence = 3;
  std::vector<int> sung;
  for (const auto& phone : reply.predictedphones()) {
    const int id = std::stoi(phone.phonename());
    if (id != kSilence) sung.push_back(id);
  }
  EXPECT_EQ(sung, (std::vector<int>{125, 93, 93, 48, 17, 33, 85, 64, 64}));
}

TEST_F(SynthEndToEndTest, UserPitchEditReachesTheAudio) {
  ASSERT_EQ(features_.size(), 1);
  const auto& fragment = features_.front();
  // The user draws A4 over the whole first note (frames 160 to 260 of the window).
  auto& pitch = fragment->Curve(CurveType::kPitch);
  for (int frame = 160; frame < 260 && frame < pitch.size(); ++frame) pitch[frame] = 440.0f;
  WaveReply wave;
  Sing(fragment, &wave);
  const auto audio = test::DecodeAudio(wave.wavedata());
  ASSERT_TRUE(audio);
  EXPECT_LT(std::abs(Cents(test::EstimatePitchHz(*audio, 0.95, 1.15), 440.0)), 15.0);
}

TEST_F(SynthEndToEndTest, ScriptedFailureKeepsTheLaterRequestsUnbuilt) {
  ASSERT_EQ(features_.size(), 1);
  const auto& fragment = features_.front();
  server_->control().FailMethod(synth::SynthMethod::kFetchBaseMetadataInput,
                                synth::FailureRule{grpc::StatusCode::UNAVAILABLE, 1, {}});
  SingingBaseMetadataRequest base_request;
  ASSERT_EQ(SynthUtil::CreateBaseMetadataRequest(base_request, fragment), 0);
  MetadataReply reply;
  const grpc::Status status = client_->FetchBaseMetadataInput({}, base_request, &reply);
  EXPECT_EQ(status.error_code(), grpc::StatusCode::UNAVAILABLE);
  // Without the base reply the addition and wave requests report the missing reply.
  SingingAdditionMetadataRequest addition_request;
  EXPECT_EQ(SynthUtil::CreateAdditionMetadataRequest(addition_request, fragment),
            SynthUtil::kMissingBaseReply);
  SingingRequest wave_request;
  EXPECT_EQ(SynthUtil::CreateWaveRequest(wave_request, fragment, "WAV"),
            SynthUtil::kMissingBaseReply);
}

}  // namespace
}  // namespace cantiva
