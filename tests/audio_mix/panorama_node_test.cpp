/*
 * Checks a track's gain stage: pan, volume, mute, level metering and writing a stem to a file. The
 * node tests build a fresh node, push stereo blocks through it and read the result from the same
 * buffer, because processing works in place. Levels arrive through LevelReports, which has to
 * exist before the blocks are processed. Stems are read back from the WAV file after the export
 * has ended.
 */
#include "audio/panorama_node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "audio/export_format.h"
#include "audio_fixtures.h"
#include "log_capture.h"
#include "mix_test_blocks.h"

namespace cantiva::test {
namespace {

// A pan position and the gain expected on each side before volume is applied.
struct PanCase {
  float pan;
  float left;
  float right;
};

class PanLaw : public ::testing::TestWithParam<PanCase> {};

TEST_P(PanLaw, GivesTheSideGainsAndScalesByTheVolume) {
  audio::PanoramaNode node;
  node.setVolume(0.8f);
  node.setPanorama(GetParam().pan);
  EXPECT_FLOAT_EQ(node.leftGain(), GetParam().left);
  EXPECT_FLOAT_EQ(node.rightGain(), GetParam().right);
  auto block = ConstantBlock(64, 1.0f, 1.0f);
  Process(node, block);
  EXPECT_FLOAT_EQ(block.getSample(0, 63), 0.8f * GetParam().left);
  EXPECT_FLOAT_EQ(block.getSample(1, 63), 0.8f * GetParam().right);
}

INSTANTIATE_TEST_SUITE_P(Positions, PanLaw,
                         ::testing::Values(PanCase{0, 1, 1}, PanCase{10, 0, 1}, PanCase{-10, 1, 0},
                                           PanCase{15, 0, 1}, PanCase{-15, 1, 0},
                                           PanCase{5, 0.5f, 1}, PanCase{-2.5f, 1, 0.75f}));

TEST(PanoramaNode, ANanPanChangesNothing) {
  audio::PanoramaNode node;
  node.setPanorama(5);
  // The earlier pan of 5 makes a wrong reset visible: falling back to the centre would give a left
  // gain of 1, not 0.5.
  node.setPanorama(NAN);
  EXPECT_FLOAT_EQ(node.leftGain(), 0.5f);
  EXPECT_FLOAT_EQ(node.rightGain(), 1.0f);
}

TEST(PanoramaNode, VolumeIsClampedToTwoAndZero) {
  // Asking for 3 plays at 2, so 0.25 becomes 0.5; asking for -1 gives silence rather than an
  // inverted signal.
  for (const auto& [asked, played] : {std::pair{3.0f, 2.0f}, std::pair{-1.0f, 0.0f}}) {
    audio::PanoramaNode node;
    node.setVolume(asked);
    auto block = ConstantBlock(16, 0.25f, 0.25f);
    Process(node, block);
    EXPECT_FLOAT_EQ(block.getSample(1, 15), 0.25f * played) << asked;
  }
}

// The meter has to read the signal ahead of the mute: the report still says 0.5 and 0.25 although
// the block leaves as zeros.
TEST(PanoramaNode, AMutedTrackIsSilentButStillMeters) {
  LevelReports reports;
  audio::PanoramaNode node;
  node.setTrackId(7);
  node.setMute(true);
  auto block = ConstantBlock(128, 0.5f, 0.25f);
  Process(node, block);
  EXPECT_EQ(block.getMagnitude(0, 128), 0.0f);
  ASSERT_TRUE(reports.last());
  EXPECT_EQ(reports.last()->id, 7);
  EXPECT_FLOAT_EQ(reports.last()->left, 0.5f);
  EXPECT_FLOAT_EQ(reports.last()->right, 0.25f);
}

// A waveform as a function of channel and frame, with the RMS level the meter should report for
// it.
struct MeterCase {
  const char* name;
  std::function<float(int, int)> sample;
  float level;
};

TEST(PanoramaNode, MetersEverySampleOfTheBlock) {
  constexpr int kFrames = 256;
  const MeterCase cases[] = {
      {"constant", [](int, int) { return 0.4f; }, 0.4f},
      {"loud after a silent first sample", [](int, int i) { return i == 0 ? 0.0f : 1.0f; },
       std::sqrt(255.0f / 256.0f)},
      {"one sine period per block",
       [](int, int i) { return static_cast<float>(std::sin(2 * std::numbers::pi * i / kFrames)); },
       static_cast<float>(std::numbers::sqrt2 / 2)},
  };
  for (const MeterCase& c : cases) {
    LevelReports reports;
    audio::PanoramaNode node;
    // Identical blocks keep the average unchanged, so collecting several must not shift the level.
    for (int b = 0; b < 3; ++b) {
      auto block = MakeBlock(kFrames, c.sample);
      Process(node, block);
    }
    ASSERT_TRUE(reports.last()) << c.name;
    EXPECT_NEAR(reports.last()->left, c.level, 1e-5f) << c.name;
    EXPECT_NEAR(reports.last()->right, c.level, 1e-5f) << c.name;
  }
}

TEST(PanoramaNode, TheMeterWindowHolds51Blocks) {
  LevelReports reports;
  audio::PanoramaNode node;
  auto loud = ConstantBlock(256, 1.0f, 1.0f);
  Process(node, loud);
  auto quiet = ConstantBlock(256, 0.0f, 0.0f);
  // One block of ones and one of zeros average to a mean square of 1/2, hence the square root of
  // 0.5.
  Process(node, quiet);
  // Before the window is full: the level of what was collected so far.
  EXPECT_NEAR(reports.last()->left, std::sqrt(0.5f), 1e-6f);
  // These bring the total to 51 blocks. The loud one is the oldest still counted, leaving a level
  // near sqrt(1/51), or 0.14.
  for (int b = 0; b < 49; ++b) {
    auto block = ConstantBlock(256, 0.0f, 0.0f);
    Process(node, block);
  }
  EXPECT_GT(reports.last()->left, 0.0f);
  auto last = ConstantBlock(256, 0.0f, 0.0f);
  // Block 52 pushes the loud one out. The level must then be exactly 0, with no rounding residue
  // from the running window.
  Process(node, last);
  EXPECT_EQ(reports.last()->left, 0.0f);
}

struct FormatCase {
  const char* path;
  int channels;
  int bits;
  int format;
};

TEST(PanoramaNode, StemSampleFormatFollowsTheExactExtensionAndWidth) {
  // For wav the width decides: 16, 24 and 32 give 1, 2 and 3, while 20 gives -1. The mp3 rows
  // differ only in channels, one giving 3 and two giving 8. Only the last extension counts, and
  // its case matters.
  const FormatCase cases[] = {
      {"a.wav", 2, 16, 1},        {"a.wav", 2, 24, 2},     {"a.wav", 2, 32, 3},
      {"a.wav", 2, 20, -1},       {"a.mp3", 1, 192000, 3}, {"a.mp3", 2, 192000, 8},
      {"b.c.m4a", 2, 128000, 8},  {"a.WAV", 2, 16, -1},    {"a.ogg", 2, 16, -1},
      {"noextension", 2, 16, -1},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(audio::exportSampleFormat(c.path, c.channels, c.bits), c.format) << c.path;
  }
}

// The 16-bit samples of a canonical WAV file's data chunk.
std::vector<std::int16_t> WavSamples(const std::filesystem::path& file) {
  const std::vector<unsigned char> bytes = ReadBytes(file);
  // Chunks start at byte 12, after the RIFF tag, the file size and the WAVE tag. Each has an
  // 8-byte header, and an odd-sized one is followed by a padding byte. A 16-byte format chunk at
  // 12 therefore puts the next chunk at 12 + 8 + 16 = 36.
  for (std::size_t i = 12; i + 8 <= bytes.size();) {
    const std::string id(bytes.begin() + i, bytes.begin() + i + 4);
    const std::uint32_t size = bytes[i + 4] | bytes[i + 5] << 8 | bytes[i + 6] << 16 |
                               static_cast<std::uint32_t>(bytes[i + 7]) << 24;
    if (id == "data") {
      std::vector<std::int16_t> samples(size / 2);
      std::memcpy(samples.data(), bytes.data() + i + 8,
                  std::min<std::size_t>(size, bytes.size() - i - 8));
      return samples;
    }
    i += 8 + size + (size & 1);
  }
  // Without a data chunk the result is empty, which the caller's size check reports.
  return {};
}

TEST(PanoramaNode, AStemCarriesTheTracksVolumeAndMute) {
  FixtureFolder folder;
  for (const bool muted : {false, true}) {
    audio::PanoramaNode node;
    node.setVolume(0.5f);
    node.setMute(muted);
    const auto path = folder / (muted ? "muted.wav" : "open.wav");
    ASSERT_TRUE(node.ExportAudio(path.string(), 2, 44100, 16));
    EXPECT_TRUE(node.exporting());
    for (int b = 0; b < 8; ++b) {
      auto block = ConstantBlock(256, 0.5f, 0.5f);
      Process(node, block);
    }
    // The export has to end before the file is read back, as the size check below expects every
    // block in it.
    node.ExportEnd();
    EXPECT_FALSE(node.exporting());
    const std::vector<std::int16_t> samples = WavSamples(path);
    // Eight blocks of 256 stereo frames make 4096 samples. A muted stem keeps this full length and
    // holds zeros.
    ASSERT_EQ(samples.size(), 2u * 8 * 256) << path;
    const std::int16_t expected = muted ? 0 : 8192;  // 0.25 of full scale
    // A constant 0.5 at volume 0.5 is 0.25, and 0.25 * 32768 = 8192; the tolerance of 1 allows for
    // rounding.
    EXPECT_NEAR(samples[100], expected, 1) << path;
    EXPECT_NEAR(samples.back(), expected, 1) << path;
  }
}

TEST(PanoramaNode, AStemThatCannotBeOpenedLogsAndStaysIdle) {
  LogCapture log;
  FixtureFolder folder;
  audio::PanoramaNode node;
  // The folder "missing" is never created, so opening the file fails.
  const std::string path = (folder / "missing" / "stem.wav").string();
  EXPECT_FALSE(node.ExportAudio(path, 2, 44100, 16));
  EXPECT_FALSE(node.exporting());
  EXPECT_TRUE(log.Contains(google::GLOG_ERROR, "Open " + path + " failed"));
  node.ExportEnd();  // nothing to end
  EXPECT_FALSE(node.exporting());
}

}  // namespace
}  // namespace cantiva::test
