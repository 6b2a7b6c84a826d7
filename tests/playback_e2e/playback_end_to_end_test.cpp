#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "audio/ai/fragment.h"
#include "audio_fixtures.h"
#include "audio_probe.h"
#include "fastspeech_singing_v3.pb.h"
#include "media/codec/ffmpeg_audio_encoder.h"
#include "models/rendering/work_rendering_provider.h"
#include "signal_measures.h"
#include "song_builder.h"
#include "sung_bridge_fixture.h"
#include "util/line_util.h"
#include "view/create/top_bar/top_tool_bar.h"
#include "view/edit/audio/decibels.h"
#include "view/edit/session/song_opening.h"

namespace cantiva::test {
namespace {

using Response = WorkRenderingResponseEvent;

constexpr int kTicksPerBar = 1920;
// At 120 BPM in 4/4 a bar lasts two seconds; the sung pattern starts at bar 2.
constexpr int kPatternTick = kTicksPerBar;
constexpr double kPatternSeconds = 2.0;
constexpr int kNoteTicks = 480;
constexpr double kNoteSeconds = 0.5;
const QList<NoteFields> kNotes = {{0, kNoteTicks, 60, "我"},
                                  {kNoteTicks, kNoteTicks, 64, "爱"},
                                  {2 * kNoteTicks, kNoteTicks, 67, "你"}};
constexpr double kPlayedSeconds = 4.0;
// The steady middle of a note, away from its consonant and its release.
constexpr double kSteadyFrom = 0.15;
constexpr double kSteadyTo = 0.35;
// Where singing counts as set in, and how closely the device follows the service there (the
// engine resamples the service's audio to the device's rate).
constexpr float kOnsetLevel = 0.01f;
constexpr double kOnsetToleranceSeconds = 0.002;
// A sung note is well above this level.
constexpr double kAudibleRms = 0.02;

double Cents(double measured, double expected) { return 1200.0 * std::log2(measured / expected); }

// The service's reply for one fragment: its decoded audio and where it starts on the song.
struct ServiceClip {
  DecodedAudio audio;
  double song_start = 0;
};

// The playback bridge and the engine on the virtual device, singing through the local synthesis
// service and played from the top tool bar, whose presenter marks the delivered fragments sung;
// the work holds one singing track with one sung pattern at bar 2.
class PlaybackEndToEndTest : public SungBridgeTest {
 protected:
  PlaybackEndToEndTest() : SungBridgeTest(FragmentMarks::kByTheApplication) {
    work().set_duration(8 * kTicksPerBar);
    track_ = AddSingTrack(work(), kTestSingerId);
    pattern_ = AddSingPattern(*track_, kPatternTick, 2 * kTicksPerBar, kNotes);
    MakeBar();
  }

  // Opens the work as the editor window does, then waits until the parameters it asks for
  // have arrived and editing is allowed again.
  void OpenWork() {
    ASSERT_TRUE(bridge_.CreateAudioSdk());
    SongOpening::instance()->Open();
    ASSERT_TRUE(
        ServeEventsUntil([&] { return pattern_->pattern_id().audio_pattern_id != -1; }, kWaitMs));
    clock_.Advance(AudioBridge::kParamsRequestDelayMs);
    ASSERT_TRUE(ServeEventsUntil(
        [&] { return Count(Response::AllParametersDone) > 0 && control_.can_operate(); }, kWaitMs));
  }

  // The top tool bar as the editor window builds it.
  void MakeBar() {
    bar_ = std::make_unique<TopToolBar>();
    bar_->InitView();
    bar_->InitData();
    bar_->show();
    bar_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(bar_.get()));
  }
  void PressSpace() { QTest::keyClick(bar_.get(), Qt::Key_Space); }
  bool Hint() const { return !hints_.isEmpty() && hints_.last().at(0).toBool(); }

  // Space with the playhead inside the pattern: the engine waits, with the hint shown, until
  // the fragment there is sung; then the stop button returns the playhead to the start.
  void PlayIntoThePattern() {
    control_.Seek(kPatternSeconds + kNoteSeconds, false);
    PressSpace();
    // The pipeline takes the request before the service has sung the fragment.
    EXPECT_TRUE(ServeEventsUntil([&] { return Hint() || control_.IsSdkPlayIng(); }, kWaitMs));
    EXPECT_TRUE(Hint());
    EXPECT_FALSE(control_.IsSdkPlayIng());
    EXPECT_FALSE(AllFragmentsSung(*pattern_));
    EXPECT_TRUE(ServeEventsUntil([&] { return control_.IsSdkPlayIng(); }, kWaitMs));
    EXPECT_TRUE(AllFragmentsSung(*pattern_));
    EXPECT_FALSE(Hint());
    QTest::mouseClick(bar_->form().stop_btn_, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(control_.cur_play_time(), 0.0);
  }

  // Space from the start once every fragment is sung: the engine starts at the pipeline's
  // first answer without a hint, and the device is rendered block by block.
  std::vector<float> PlayFromStart() {
    PlayIntoThePattern();
    const qsizetype hints_before = hints_.count();
    const int answers_before = Count(Response::UnBlocking);
    PressSpace();
    EXPECT_TRUE(
        ServeEventsUntil([&] { return Count(Response::UnBlocking) > answers_before; }, kWaitMs));
    EXPECT_TRUE(control_.IsSdkPlayIng());
    for (qsizetype i = hints_before; i < hints_.count(); ++i) {
      EXPECT_FALSE(hints_.at(i).at(0).toBool());
    }
    const int frames = static_cast<int>(kPlayedSeconds * kRate);
    devices().startTap(frames);
    EXPECT_EQ(RenderUntil([] { return false; }, frames), frames);  // every frame, block by block
    return devices().tap(0);
  }

  std::vector<ServiceClip> ServiceClips() {
    auto* provider =
        static_cast<WorkRenderingProvider*>(hub_.provider(ModelProvider::WORK_RENDERING));
    std::vector<ServiceClip> clips;
    for (const auto& fragment :
         PatternFragments(provider->shared_state(), pattern_->pattern_id())) {
      if (!fragment->wave_reply_) continue;
      const auto audio = DecodeAudio(fragment->wave_reply_->wavedata());
      if (audio) clips.push_back({*audio, kPatternSeconds + fragment->GetStartInSec()});
    }
    return clips;
  }

  std::shared_ptr<SingTrack> track_;
  std::shared_ptr<SingPattern> pattern_;
  std::unique_ptr<TopToolBar> bar_;
  QSignalSpy hints_{&control_, &AudioControl::SetRenderStatus};
};

TEST_F(PlaybackEndToEndTest, TheSungPatternIsHeardAtItsPositionAsTheServiceSangIt) {
  OpenWork();
  // The parameters the pipeline delivered gave the notes the service's consonant lengths.
  EXPECT_GT(pattern_->GetNote(0)->server_consonant_len(), 0);
  const std::vector<float> left = PlayFromStart();
  ASSERT_EQ(left.size(), static_cast<size_t>(kPlayedSeconds * kRate));
  const std::span<const float> all(left);
  const auto pattern_frame = static_cast<size_t>(kPatternSeconds * kRate);

  // Nothing sounds before the pattern, save the fade-in of a fragment reaching into it.
  EXPECT_EQ(Peak(all.subspan(0, pattern_frame - audio::Fragment::kEdgeRampFrames)), 0.0f);

  const std::vector<ServiceClip> clips = ServiceClips();
  ASSERT_EQ(clips.size(), 1u);
  const ServiceClip& clip = clips.front();
  const DecodedAudio heard{"tap", kRate, left};
  // The chain between the singer and the device: the track's and the master's volume.
  const double gain = DecibelsToGain(track_->volume()) * DecibelsToGain(work().master().volume());

  // The singing sets in where the service's audio does, placed at the pattern's position.
  const double service_onset =
      clip.song_start +
      static_cast<double>(FirstNonZero(clip.audio.samples, kOnsetLevel)) / clip.audio.sample_rate;
  const double heard_onset = static_cast<double>(FirstNonZero(all, kOnsetLevel)) / kRate;
  EXPECT_GE(service_onset, kPatternSeconds);
  EXPECT_NEAR(heard_onset, service_onset, kOnsetToleranceSeconds);

  for (int i = 0; i < kNotes.size(); ++i) {
    const double from = kPatternSeconds + i * kNoteSeconds + kSteadyFrom;
    const double to = kPatternSeconds + i * kNoteSeconds + kSteadyTo;
    const double loudness = Loudness(heard, from, to);
    EXPECT_GT(loudness, kAudibleRms) << i;
    EXPECT_NEAR(loudness, gain * Loudness(clip.audio, from - clip.song_start, to - clip.song_start),
                0.02 * loudness)
        << i;
    const double pitch = EstimatePitchHz(heard, from, to);
    EXPECT_LT(std::abs(Cents(pitch, LineUtil::GetF0(kNotes[i].pitch + 0.5))), 15.0)
        << i << " " << pitch;
    const double service_pitch =
        EstimatePitchHz(clip.audio, from - clip.song_start, to - clip.song_start);
    EXPECT_LT(std::abs(Cents(pitch, service_pitch)), 5.0) << i << " " << service_pitch;
  }
  EXPECT_LT(Peak(all), 1.0f);
}

// An MP3 stream whose channel count changes halfway: a second of stereo tone and a second of
// mono tone, each written by our own encoder, joined byte for byte.
std::string StereoThenMonoMp3(const FixtureFolder& folder) {
  constexpr int kToneRate = 44100;
  std::string joined;
  for (const int channels : {2, 1}) {
    const auto path = folder / ("half" + std::to_string(channels) + ".mp3");
    const audio::AudioProperties format{channels, kToneRate, audio::sample_format::kFloatPlanar};
    media::FFmpegAudioEncoder encoder;
    if (!encoder.open(path.string(), format, format)) return {};
    juce::AudioBuffer<float> block(channels, kToneRate);
    for (int c = 0; c < channels; ++c) {
      for (int f = 0; f < block.getNumSamples(); ++f) {
        block.setSample(c, f, 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * f / kToneRate));
      }
    }
    if (!encoder.WriteAudioSampleBuffer(block, true) || !encoder.close()) return {};
    const auto bytes = ReadBytes(path);
    joined.append(bytes.begin(), bytes.end());
  }
  return joined;
}

// The service's audio for the fragment turns from stereo to mono in its middle: the engine
// decodes both halves and both are heard.
TEST_F(PlaybackEndToEndTest, AFragmentWhoseChannelCountChangesMidStreamIsHeard) {
  const FixtureFolder folder;
  const std::string joined = StereoThenMonoMp3(folder);
  ASSERT_FALSE(joined.empty());
  synthesis_.server()->control().EditReplies(
      synth::SynthMethod::kFetchWave, [joined](google::protobuf::Message& reply) {
        static_cast<Nesko::Singing::WaveReply&>(reply).set_wavedata(joined);
      });
  OpenWork();
  const std::vector<float> left = PlayFromStart();
  auto* provider =
      static_cast<WorkRenderingProvider*>(hub_.provider(ModelProvider::WORK_RENDERING));
  const auto fragments = PatternFragments(provider->shared_state(), pattern_->pattern_id());
  ASSERT_EQ(fragments.size(), 1);
  const double start = kPatternSeconds + fragments.front()->GetStartInSec();
  const DecodedAudio heard{"tap", kRate, left};
  // Only what lies inside the pattern is heard; the fragment starts in its lead-in.
  const double stereo_from = std::max(start, kPatternSeconds) + 0.05;
  ASSERT_LT(stereo_from + 0.05, start + 1.0);
  EXPECT_GT(Loudness(heard, stereo_from, start + 0.95), kAudibleRms) << start;
  EXPECT_GT(Loudness(heard, start + 1.1, start + 1.9), kAudibleRms) << start;
}

}  // namespace
}  // namespace cantiva::test
