/*
 * Sends short scores through the synth client to a local server and measures the audio that comes
 * back. Each test gets its own server and client from SetUp, and Sing() chains the three calls:
 * the base reply supplies the frame count for the addition call, and both replies go into the wave
 * request. The decoded result is then checked for container, length, loudness and pitch, the pitch
 * in cents so that one tolerance fits high and low notes alike.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "ai/engine/synth_service_client.h"
#include "audio_probe.h"
#include "local_synth_service.h"
#include "synth_score_builder.h"

namespace cantiva {
namespace {

using Nesko::Singing::MetadataReply;

// Signed distance in cents, 100 to a semitone and 0 for equal pitches; both frequencies must be
// above zero. At 440 Hz the 5 cents allowed below are about 1.3 Hz.
double Cents(double measured, double expected) { return 1200.0 * std::log2(measured / expected); }

struct FormatCase {
  const char* format;
  const char* container;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.format << '"'; }

// The whole chain a fragment goes through: base call, addition call, wave call.
class SynthWaveTest : public ::testing::TestWithParam<FormatCase> {
 protected:
  void SetUp() override {
    server_ = test::StartLocalSynthService();
    ASSERT_TRUE(server_);
    client_ = std::make_unique<SynthServiceClient>(server_->address(), SynthChannelSettings{});
  }

  // `edit_pitch`, when given, stands for the user's pitch edits merged into the base reply.
  grpc::Status Sing(const Nesko::Singing::ScoreTemplate& score, const char* format,
                    Nesko::Singing::WaveReply* wave,
                    const std::function<void(MetadataReply*)>& edit_pitch = {}) {
    Nesko::Singing::SingingBaseMetadataRequest base_request;
    *base_request.mutable_scoretemplate() = score;
    MetadataReply base;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method
    // returns a Status.
    EXPECT_TRUE(client_->FetchBaseMetadataInput({}, base_request, &base).ok());
    // The edit has to come before the wave request is built from `base`; the addition request
    // takes only the frame count from it.
    if (edit_pitch) edit_pitch(&base);
    Nesko::Singing::SingingAdditionMetadataRequest addition_request;
    *addition_request.mutable_scoretemplate() = score;
    addition_request.mutable_param()->set_framecount(base.f0s_size());
    MetadataReply addition;
    EXPECT_TRUE(client_->FetchAdditionMetadata({}, addition_request, &addition).ok());
    return client_->FetchWave(
        {}, test::MakeWaveRequest(score, base, addition, base.f0s_size(), format), wave);
  }

  std::unique_ptr<synth::SynthServer> server_;
  std::unique_ptr<SynthServiceClient> client_;
};

TEST_P(SynthWaveTest, SingsTheMelodyAtItsPitch) {
  // Silence, then A4, D4 and G4 for 0.5 s each from 0.2 s on, then silence.
  const auto score = test::MakeSungScore({69, 62, 67}, 100);
  Nesko::Singing::WaveReply wave;
  ASSERT_TRUE(Sing(score, GetParam().format, &wave).ok());
  const auto audio = test::DecodeAudio(wave.wavedata());
  ASSERT_TRUE(audio);
  // Position 0 makes this a prefix check, so a longer container name that starts with the expected
  // one passes too.
  EXPECT_EQ(audio->container.find(GetParam().container), 0u) << audio->container;
  EXPECT_EQ(audio->sample_rate, 44100);
  // 1.7 s to the closing silence, 0.3 s after it, and the 4 frames of slack.
  EXPECT_NEAR(static_cast<double>(audio->samples.size()) / audio->sample_rate, 2.02, 0.06);

  const double expected[] = {440.0, 293.665, 391.995};
  for (int note = 0; note < 3; ++note) {
    // For note 1 the middle is 0.2 + 0.5 + 0.25 = 0.95 s, so the pitch is read from 0.85 to 1.05
    // s, 0.15 s clear of both neighbours.
    const double middle = 0.2 + 0.5 * note + 0.25;
    const double hz = test::EstimatePitchHz(*audio, middle - 0.1, middle + 0.1);
    EXPECT_NEAR(Cents(hz, expected[note]), 0.0, 5.0) << "note " << note << ": " << hz << " Hz";
  }
  EXPECT_LT(test::Loudness(*audio, 0.0, 0.1), 0.01);
  EXPECT_GT(test::Loudness(*audio, 0.3, 0.6), 0.05);
  EXPECT_LT(test::Loudness(*audio, 1.8, 2.0), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Formats, SynthWaveTest,
                         ::testing::Values(FormatCase{"WAV", "wav"}, FormatCase{"", "wav"},
                                           FormatCase{"mp3", "mp3"}, FormatCase{"M4A", "mov"},
                                           FormatCase{"FLAC", "flac"}, FormatCase{"OGG", "ogg"}),
                         [](const auto& info) {
                           // GoogleTest does not accept an empty name suffix, so the empty format
                           // needs a word of its own.
                           return std::string(*info.param.format ? info.param.format : "Default");
                         });

// TEST_F on a parameterized fixture runs once and has no parameter, so GetParam() must not be
// called here.
TEST_F(SynthWaveTest, UnknownFormatIsRefusedWithItsName) {
  Nesko::Singing::WaveReply wave;
  const grpc::Status status = Sing(test::MakeSungScore({60}, 40), "AIFF", &wave);
  EXPECT_EQ(status.error_code(), grpc::StatusCode::INVALID_ARGUMENT);
  EXPECT_NE(status.error_message().find("\"AIFF\""), std::string::npos) << status.error_message();
  EXPECT_TRUE(wave.wavedata().empty());
}

TEST_F(SynthWaveTest, UserPitchInTheWaveRequestIsWhatIsSung) {
  Nesko::Singing::WaveReply wave;
  ASSERT_TRUE(Sing(test::MakeSungScore({69}, 100), "WAV", &wave, [](MetadataReply* base) {
                // Frames at zero stay at zero, so the edit changes the pitch of the sung frames
                // without turning the silent ones into sound.
                for (float& hz : *base->mutable_f0s()) hz = hz > 0 ? 330.0f : 0.0f;
              }).ok());
  const auto audio = test::DecodeAudio(wave.wavedata());
  ASSERT_TRUE(audio);
  EXPECT_NEAR(Cents(test::EstimatePitchHz(*audio, 0.35, 0.55), 330.0), 0.0, 5.0);
}

}  // namespace
}  // namespace cantiva
