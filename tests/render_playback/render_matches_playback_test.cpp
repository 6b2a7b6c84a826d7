#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine_call_recorder.h"
#include "program_run.h"
#include "signal_measures.h"
#include "song_builder.h"
#include "song_render.h"
#include "sung_bridge_fixture.h"
#include "util/command_line.h"
#include "view/edit/session/song_opening.h"
#include "wav_reader.h"
#include "works/project/project_file_manager.h"

namespace cantiva::test {
namespace {

using Response = WorkRenderingResponseEvent;

constexpr int kTicksPerBar = 1920;
constexpr int kClipTick = 960;
constexpr int kClipTicks = 960;
const QList<NoteFields> kNotes = {{0, 480, 60, "我"}, {480, 480, 64, "爱"}, {960, 480, 67, "你"}};
constexpr float kSingVolume = -2.0f;
constexpr float kClipVolume = -6.0f;
constexpr int kHallReverb = 0;
// One step of a 16-bit sample, and a little for the float sum the tap holds unrounded.
constexpr float kSixteenBitStep = 1.0f / 32768.0f;
constexpr float kTolerance = kSixteenBitStep * 1.01f;
// Every case's mix holds sound in both channels, well above this level.
constexpr double kAudibleRms = 0.001;

// A singing track of three notes from the song's start and an audio track whose tone clip
// starts in the middle of the sung part, both below 0 dB.
struct Song {
  std::shared_ptr<SingTrack> singing;
  std::shared_ptr<SingPattern> sung;
  std::shared_ptr<AudioTrack> accompaniment;
  std::shared_ptr<AudioPattern> clip;
};

struct MixCase {
  const char* name;
  std::function<void(Work&, const Song&)> apply;
};

const MixCase kCases[] = {
    {"Plain", [](Work&, const Song&) {}},
    {"MasterMinus20dB", [](Work& work, const Song&) { work.master().set_volume(-20.0f); }},
    {"PanRight10", [](Work&, const Song& song) { song.accompaniment->set_pan(10.0f); }},
    {"HallReverbOn",
     [](Work&, const Song& song) {
       song.singing->set_reverb_type(kHallReverb);
       song.singing->set_reverb_open(true);
     }},
    {"MutedPattern", [](Work&, const Song& song) { song.clip->set_mute(true); }},
    {"OtherTrackSoloed", [](Work&, const Song& song) { song.accompaniment->set_solo(true); }},
    {"VolumeCurve",
     [](Work&, const Song& song) {
       for (int tick = 0; tick < 2 * kNotes.front().dur; ++tick) {
         song.sung->SetCurveValue(CurveType::kVolume, tick, 0.5f);
       }
     }},
    {"TransposedClip", [](Work&, const Song& song) { song.clip->set_pitch(3.0f); }},
};

void PrintTo(const MixCase& mix, std::ostream* out) { *out << mix.name; }

// The largest difference between the start of a rendered channel and a played one; the
// rendered channel holds at least as many frames (an export writes whole blocks).
float LargestDifference(const std::vector<float>& rendered, const std::vector<float>& played) {
  EXPECT_GE(rendered.size(), played.size());
  float largest = 0;
  for (size_t i = 0; i < std::min(rendered.size(), played.size()); ++i) {
    largest = std::max(largest, std::abs(rendered[i] - played[i]));
  }
  return largest;
}

// The song of a case in the bridge's open work, saved to a file; played by the bridge while the
// rendering pipeline sings it, then rendered from the file by cantiva-render against the same
// synthesis service.
class RenderMatchesPlaybackTest : public SungBridgeTest,
                                  public ::testing::WithParamInterface<MixCase> {
 protected:
  static void SetUpTestSuite() {
    qputenv("TSAN_OPTIONS", "halt_on_error=1 suppressions=" CANTIVA_SANITIZER_DIR "/tsan.supp");
  }

  RenderMatchesPlaybackTest() {
    work().set_duration(2 * kTicksPerBar);
    song_.singing = AddSingTrack(work(), kTestSingerId);
    song_.singing->set_volume(kSingVolume);
    song_.sung = AddSingPattern(*song_.singing, 0, kTicksPerBar, kNotes);
    song_.accompaniment = AddAudioTrack(work());
    song_.accompaniment->set_volume(kClipVolume);
    song_.clip = AddAudioPattern(*song_.accompaniment, kClipTick, kClipTicks,
                                 QString::fromStdString(MakeToneWav("tone.wav")));
    GetParam().apply(work(), song_);
    project_ = dir_.filePath("song.mela3");
    EXPECT_TRUE(ProjectFileManager().WriteWorkFile(work_, project_));
  }

  // Opens the work as the editor window does; the song mirror's engine calls meanwhile.
  std::vector<std::string> OpenWork() {
    EngineCallRecorder recorder;
    EXPECT_TRUE(bridge_.CreateAudioSdk());
    SongOpening::instance()->Open();
    EXPECT_TRUE(
        ServeEventsUntil([&] { return song_.sung->pattern_id().audio_pattern_id != -1; }, kWaitMs));
    clock_.Advance(AudioBridge::kParamsRequestDelayMs);
    EXPECT_TRUE(ServeEventsUntil(
        [&] { return Count(Response::AllParametersDone) > 0 && control_.can_operate(); }, kWaitMs));
    return recorder.calls();
  }

  // Asks for singing as playing does, waits until every fragment is in the engine, plays from
  // the start and returns both channels the device played over the export's range.
  std::vector<std::vector<float>> PlayExportRange() {
    control_.TryPlay();
    EXPECT_TRUE(ServeEventsUntil(
        [&] { return Count(Response::AllSingingDone) > 0 && AllFragmentsSung(*song_.sung); },
        kWaitMs));
    const auto [start, end] = work().GetDefaultExportRange();
    EXPECT_EQ(start, 0.0);
    control_.Seek(0.0, false);
    control_.Play();
    const int frames = static_cast<int>(std::lround(end * kRate));
    devices().startTap(frames);
    RenderUntil([] { return false; }, frames);
    EXPECT_EQ(devices().tappedFrames(), frames);
    return {devices().tap(0), devices().tap(1)};
  }

  Song song_;
  QString project_;
};

TEST_P(RenderMatchesPlaybackTest, TheRenderedFileIsWhatPlaybackPlays) {
  const std::vector<std::string> bridge_calls = OpenWork();
  const std::vector<std::vector<float>> played = PlayExportRange();

  const QString output = dir_.filePath("song.wav");
  const auto run = RunProgram(
      CANTIVA_RENDER_PATH,
      {project_, output, "--service", QString::fromStdString(synthesis_.server()->address())});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  const WavContents rendered = ReadWav(output.toStdString());
  ASSERT_EQ(rendered.channels, 2);
  ASSERT_EQ(rendered.sample_rate, kRate);
  for (int channel = 0; channel < 2; ++channel) {
    EXPECT_GT(Rms(played[channel]), kAudibleRms) << "channel " << channel;
    EXPECT_LE(LargestDifference(rendered.channel(channel), played[channel]), kTolerance)
        << "channel " << channel;
  }

  // The render tool's way into the engine, on the same engine emptied again.
  ContextBridge::Clear();
  const auto reread = cli::OpenSongFile(project_);
  ASSERT_TRUE(reread);
  EngineCallRecorder recorder;
  render::PutSongIntoEngine(*reread);
  EXPECT_EQ(recorder.calls(), bridge_calls);
}

INSTANTIATE_TEST_SUITE_P(Mixes, RenderMatchesPlaybackTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cantiva::test
