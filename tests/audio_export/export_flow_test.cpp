/*
 * Drives whole exports through ContextBridge and checks the files, the callbacks and the state of
 * live playback afterwards. File exports return at once and render on another thread, so a test
 * waits for the end report before reading the target; the export into memory hands back its result
 * directly. Tests that need a running export park the render at its first progress report, which
 * makes the overlap certain instead of a matter of timing. Several tests compare the whole folder
 * listing, so a leftover temporary file fails them too.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <span>

#include "audio/audio_context.h"
#include "export_fixture.h"
#include "signal_measures.h"
#include "wav_bytes.h"
#include "wav_reader.h"

namespace cantiva::test {
namespace {

TEST_F(ExportTest, OneSecondRendersWholeBlocksAndCutsTheLastOneAtTheEnd) {
  const auto target = folder_ / "song.wav";
  ASSERT_TRUE(ContextBridge::ExportAudio({master()}, {target.string()}, 2, kRate, 32, 0.0, 1.0));
  ASSERT_TRUE(waitForEnd());

  // 172 whole blocks take the frame index from 0 to 44,032; the 173rd holds the last 68 frames
  // and carries the final flag.
  const auto reports = progress();
  // The final, partial block sends no progress report, so the count is 172 and the last fraction
  // is about 0.998 rather than 1.
  ASSERT_EQ(reports.size(), 172u);
  EXPECT_DOUBLE_EQ(reports.front(), 256.0 / 44100.0);
  EXPECT_DOUBLE_EQ(reports.back(), 44032.0 / 44100.0);
  const WavContents wav = ReadWav(target);
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.frames(), static_cast<size_t>(kRate));
  EXPECT_EQ(ends(), 1);
  EXPECT_EQ(folderFiles(), std::vector<std::string>{"song.wav"});
  EXPECT_FALSE(audio::AudioContext::getInstance()->IsExporting());
}

TEST_F(ExportTest, ProgressCountsFromTheStartOfTheRange) {
  const auto target = folder_ / "later.wav";
  // Start and duration are both 30 s, so a fraction that counted from the start of the song would
  // already be far along at the first report. The range has 1,323,000 frames, and the first report
  // must stand at 256 of them.
  ASSERT_TRUE(ContextBridge::ExportAudio({master()}, {target.string()}, 2, kRate, 16, 30.0, 30.0));
  ASSERT_TRUE(waitForEnd());
  const auto reports = progress();
  ASSERT_FALSE(reports.empty());
  EXPECT_DOUBLE_EQ(reports.front(), 256.0 / (30.0 * kRate));
  EXPECT_LT(reports.back(), 1.0);
  // 5,167 whole blocks make 1,322,752 frames, which leaves 248 for the final block. The last
  // report is therefore less than one block short of 1.
  EXPECT_GE(reports.back(), 1.0 - 256.0 / (30.0 * kRate));
}

struct RangeCase {
  double start;
  double duration;
};

class ExportRangeTest : public ExportTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ExportRangeTest, RangesOutsideAnHourAreRefusedAndChangeNothing) {
  const auto target = folder_ / "range.wav";
  EXPECT_FALSE(ContextBridge::ExportAudio({master()}, {target.string()}, 2, kRate, 16,
                                          GetParam().start, GetParam().duration));
  EXPECT_FALSE(audio::AudioContext::getInstance()->IsExporting());
  // The empty folder shows that a refused request creates no target and no temporary file.
  EXPECT_TRUE(folderFiles().empty());
}

// In order: a start past 3,600 s, a negative start, a negative duration, a duration past 3,600 s
// and an empty range.
INSTANTIATE_TEST_SUITE_P(Ranges, ExportRangeTest,
                         ::testing::Values(RangeCase{3600.5, 1.0}, RangeCase{-0.5, 1.0},
                                           RangeCase{0.0, -1.0}, RangeCase{0.0, 3600.5},
                                           RangeCase{0.0, 0.0}));

// A duration of exactly 3,600 s passes where 3,600.5 s is refused, so the limit is inclusive. Only
// the acceptance matters here, so the render is cancelled soon after its first block.
TEST_F(ExportTest, AnHourLongRangeIsAccepted) {
  holdAtFirstProgress();
  EXPECT_TRUE(ContextBridge::ExportAudio({master()}, {(folder_ / "hour.wav").string()}, 2, kRate,
                                         16, 0.0, 3600.0));
  ASSERT_TRUE(waitForProgress());
  release();
  ContextBridge::cancelExport();
}

TEST_F(ExportTest, ASecondRequestWhileOneRunsIsRefusedAndTouchesNothing) {
  const std::string tone = clip("tone.wav", Sine(440.0, kRate, kRate / 2, 0.5f, 2), 2);
  const int track = clipTrack(tone, 0.0, 0.5);
  const auto first = folder_ / "first.wav";
  // The hold must be set before the export starts, or a render this short could be over before the
  // second request is made.
  holdAtFirstProgress();
  ASSERT_TRUE(ContextBridge::ExportAudio({master()}, {first.string()}, 2, kRate, 16, 0.0, 0.5));
  ASSERT_TRUE(waitForProgress());

  // Both kinds of request are tried against the running export, one for the master and one for a
  // single track.
  EXPECT_FALSE(ContextBridge::ExportAudio({master()}, {(folder_ / "second.wav").string()}, 2, kRate,
                                          16, 0.0, 0.5));
  EXPECT_FALSE(ContextBridge::ExportAudio({track}, {(folder_ / "stem.wav").string()}, 2, kRate, 16,
                                          0.0, 0.5));
  release();
  ASSERT_TRUE(waitForEnd());
  // `tone.wav` is the source clip. A file of either refused request would show up in this list.
  EXPECT_EQ(folderFiles(), (std::vector<std::string>{"first.wav", "tone.wav"}));
  EXPECT_GT(Rms(ReadWav(first).channel(0)), 0.1);
}

TEST_F(ExportTest, CancelEndsWithoutTheEndReportAndLeavesTheEarlierFileAlone) {
  const auto target = folder_ / "keep.wav";
  const std::vector<unsigned char> earlier = MakeWavBytes({0.25f, -0.25f}, kRate);
  std::ofstream(target, std::ios::binary)
      .write(reinterpret_cast<const char*>(earlier.data()),
             static_cast<std::streamsize>(earlier.size()));
  // The transport is moved and started before the export, which gives the checks at the end a
  // state that the export has to restore.
  ContextBridge::seek(2.0);
  ContextBridge::startBeat();

  holdAtFirstProgress();
  // An hour of audio keeps the render from reaching its end between the release and the cancel.
  ASSERT_TRUE(ContextBridge::ExportAudio({master()}, {target.string()}, 2, kRate, 16, 0.0, 3600.0));
  ASSERT_TRUE(waitForProgress());
  // The release comes before the cancel because the render thread is still parked in the progress
  // handler and cannot stop from there.
  release();
  ContextBridge::cancelExport();

  EXPECT_EQ(ends(), 0);
  EXPECT_EQ(ReadBytes(target), earlier);
  EXPECT_EQ(folderFiles(), std::vector<std::string>{"keep.wav"});
  // Live playback is back where it stood.
  EXPECT_TRUE(ContextBridge::IsBeat());
  EXPECT_DOUBLE_EQ(ContextBridge::getCurrentTime(), 2.0);

  // A new export starts normally afterwards.
  ASSERT_TRUE(ContextBridge::ExportAudio({master()}, {target.string()}, 2, kRate, 16, 0.0, 0.1));
  // The cancelled export reported no end and was never waited for, so both end counters are still
  // 0 and this call waits for the new export.
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(ReadWav(target).frames(), static_cast<size_t>(kRate / 10));
}

// The export writer keeps the time while it renders: a transport start meanwhile must not start
// the live clock, whose blocks would otherwise run on beside the render's.
TEST_F(ExportTest, ATransportStartDuringAnExportLeavesTheLiveClockAndTheFileAlone) {
  clipTrack(clip("tone.wav", Sine(440.0, kRate, kRate, 0.5f, 2), 2), 0.0, 1.0);
  const auto plain = folder_ / "plain.wav";
  ASSERT_TRUE(ContextBridge::ExportAudio({master()}, {plain.string()}, 2, kRate, 16, 0.0, 1.0));
  ASSERT_TRUE(waitForEnd());
  // Without this, `waitForProgress` would return at once on the reports of the first export, and
  // the clock readings of both exports would be mixed.
  forgetReports();

  holdAtFirstProgress();
  const auto started = folder_ / "started.wav";
  ASSERT_TRUE(ContextBridge::ExportAudio({master()}, {started.string()}, 2, kRate, 16, 0.0, 1.0));
  ASSERT_TRUE(waitForProgress());
  // The render is parked at its first report, so the start falls inside the export with nearly all
  // of its blocks still to come.
  ContextBridge::startBeat();
  release();
  ASSERT_TRUE(waitForEnd());

  const std::vector<double> live_clock = liveClockAtProgress();
  // One second gives 172 reports; asking for more than 100 makes sure the clock had many blocks in
  // which to move.
  ASSERT_GT(live_clock.size(), 100u);
  // The first reading was taken before the transport start and the last one long after it, so
  // exact equality means the live clock stood still.
  EXPECT_EQ(live_clock.back(), live_clock.front());
  EXPECT_EQ(ReadBytes(started), ReadBytes(plain));
}

TEST_F(ExportTest, DestroyingTheEngineDuringAnExportCancelsIt) {
  holdAtFirstProgress();
  ASSERT_TRUE(ContextBridge::ExportAudio({master()}, {(folder_ / "gone.wav").string()}, 2, kRate,
                                         16, 0.0, 3600.0));
  ASSERT_TRUE(waitForProgress());
  // The render thread has to leave the progress handler before the engine is torn down around it.
  // Nothing here calls `cancelExport`: `destroy` alone must end the export, without an end report
  // and without leaving a file.
  release();
  ContextBridge::destroy();
  EXPECT_FALSE(ContextBridge::exist());
  EXPECT_EQ(ends(), 0);
  EXPECT_TRUE(folderFiles().empty());
}

TEST_F(ExportTest, AMasterFileThatCannotBeOpenedFailsAndPlaybackResumesWhereItWas) {
  ContextBridge::seek(1.5);
  ContextBridge::startBeat();
  // The parent folder does not exist, so opening the target fails within the call itself. That is
  // why the result is checked right away, with no wait for an end report.
  EXPECT_FALSE(ContextBridge::ExportAudio({master()}, {(folder_ / "missing" / "x.wav").string()}, 2,
                                          kRate, 16, 0.0, 1.0));
  EXPECT_FALSE(audio::AudioContext::getInstance()->IsExporting());
  EXPECT_TRUE(ContextBridge::IsBeat());
  EXPECT_DOUBLE_EQ(ContextBridge::getCurrentTime(), 1.5);
  EXPECT_EQ(ends(), 0);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
}

// Makes writes beyond `bytes` fail with EFBIG (rather than stop the process) while it lives.
class FileSizeLimit {
 public:
  // The limit applies to the whole process, so it reaches writes made on the render thread as
  // well.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    // The default action of SIGXFSZ ends the process. It is ignored before the limit drops, so
    // that an oversized write returns an error instead.
    signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, because an unprivileged
    // process could not raise it again in the destructor.
    const rlimit limited{bytes, before_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    signal(SIGXFSZ, SIG_DFL);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
};

// A render that reaches its end with a file that could not be written is a failed export: the
// end is reported, the bridge says the export was not written, nothing replaces the target and
// no temporary file stays.
TEST_F(ExportTest, AFailedWriteIsNotCommittedAndIsReportedAsFailed) {
  const auto target = folder_ / "keep.wav";
  const std::vector<unsigned char> earlier = MakeWavBytes({0.25f, -0.25f}, kRate);
  std::ofstream(target, std::ios::binary)
      .write(reinterpret_cast<const char*>(earlier.data()),
             static_cast<std::streamsize>(earlier.size()));
  {
    // Two seconds of 16-bit stereo take 2 * 44,100 * 4 = 352,800 bytes, so the 65,536-byte limit
    // is reached partway through the render. The scope stays open until the end report, which
    // keeps the limit in force for the whole export.
    const FileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(ContextBridge::ExportAudio({master()}, {target.string()}, 2, kRate, 16, 0.0, 2.0));
    ASSERT_TRUE(waitForEnd());
  }
  EXPECT_FALSE(ContextBridge::ExportWritten());
  EXPECT_EQ(ReadBytes(target), earlier);
  EXPECT_EQ(folderFiles(), std::vector<std::string>{"keep.wav"});

  // A device is written in place (never replaced by a rename) and fails the same way.
  const auto device = folder_ / "full.wav";
  // On Linux each write to `/dev/full` fails as if the disk were full, and the link gives that
  // device a name inside the folder.
  std::filesystem::create_symlink("/dev/full", device);
  ASSERT_TRUE(ContextBridge::ExportAudio({master()}, {device.string()}, 2, kRate, 16, 0.0, 1.0));
  ASSERT_TRUE(waitForEnd());
  EXPECT_FALSE(ContextBridge::ExportWritten());
  // If the export had renamed a file over the device, this would no longer be a character device.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  EXPECT_EQ(folderFiles(), (std::vector<std::string>{"full.wav", "keep.wav"}));

  // A good export after two failed ones shows that the failure does not stick: `ExportWritten`
  // turns true again and the old target is replaced.
  ASSERT_TRUE(ContextBridge::ExportAudio({master()}, {target.string()}, 2, kRate, 16, 0.0, 0.1));
  ASSERT_TRUE(waitForEnd());
  EXPECT_TRUE(ContextBridge::ExportWritten());
  EXPECT_EQ(ReadWav(target).frames(), static_cast<size_t>(kRate / 10));
}

TEST_F(ExportTest, StemsWriteOneFilePerTrackHoldingOnlyThatTrack) {
  const std::string tone = clip("tone.wav", Sine(440.0, kRate, kRate / 2, 0.5f, 2), 2);
  const int early = clipTrack(tone, 0.0, 0.5);
  const int late = clipTrack(tone, 0.5, 0.5);
  const auto earlyFile = folder_ / "early.wav";
  const auto lateFile = folder_ / "late.wav";
  const auto unknownFile = folder_ / "unknown.wav";
  // No track has the id 99999. It is skipped without failing the export, and its file is never
  // created.
  ASSERT_TRUE(ContextBridge::ExportAudio(
      {early, late, 99999}, {earlyFile.string(), lateFile.string(), unknownFile.string()}, 2, kRate,
      32, 0.0, 1.0));
  ASSERT_TRUE(waitForEnd());

  const int half = kRate / 2;
  const WavContents earlyWav = ReadWav(earlyFile);
  const WavContents lateWav = ReadWav(lateFile);
  // A track file holds the range exactly, its last part short of a whole encoder frame too.
  EXPECT_EQ(earlyWav.frames(), static_cast<size_t>(kRate));
  EXPECT_EQ(lateWav.frames(), earlyWav.frames());
  for (int channel = 0; channel < 2; ++channel) {
    const auto a = earlyWav.channel(channel);
    const auto b = lateWav.channel(channel);
    // Each track sounds in its own half of the second, 22,050 frames long. A sine of amplitude 0.5
    // has an RMS of about 0.354, hence the bound of 0.3. The silent halves must be exactly 0,
    // since any leak from the other track would show there.
    EXPECT_GT(Rms(std::span(a).first(half)), 0.3);
    EXPECT_EQ(Peak(std::span(a).subspan(half)), 0.0f);
    EXPECT_EQ(Peak(std::span(b).first(half)), 0.0f);
    EXPECT_GT(Rms(std::span(b).subspan(half, half)), 0.3);
  }
  EXPECT_FALSE(std::filesystem::exists(unknownFile));
}

TEST_F(ExportTest, StemsFailWholeWhenOneFileCannotBeOpened) {
  const std::string tone = clip("tone.wav", Sine(440.0, kRate, kRate / 2, 0.5f, 2), 2);
  const int first = clipTrack(tone, 0.0, 0.5);
  const int second = clipTrack(tone, 0.0, 0.5);
  EXPECT_FALSE(ContextBridge::ExportAudio(
      {first, second}, {(folder_ / "a.wav").string(), (folder_ / "missing" / "b.wav").string()}, 2,
      kRate, 16, 0.0, 0.5));
  EXPECT_FALSE(audio::AudioContext::getInstance()->IsExporting());
  // `a.wav` could be opened on its own, yet it must not remain once `b.wav` has failed.
  EXPECT_EQ(folderFiles(), std::vector<std::string>{"tone.wav"});

  // The same path is used again to show that the failed attempt does not block a later export of
  // that track.
  ASSERT_TRUE(
      ContextBridge::ExportAudio({first}, {(folder_ / "a.wav").string()}, 2, kRate, 16, 0.0, 0.5));
  ASSERT_TRUE(waitForEnd());
  EXPECT_GT(Rms(ReadWav(folder_ / "a.wav").channel(0)), 0.3);
}

TEST_F(ExportTest, RendersARangeIntoMemory) {
  const std::vector<float> samples = Sine(440.0, kRate, kRate, 0.5f, 2);
  const int track = clipTrack(clip("tone.wav", samples, 2), 0.0, 1.0);
  // A pan of +5 halves the left channel and leaves the right one at full level, so swapped
  // channels would be noticed.
  ContextBridge::setRawAudioPanorama(track, 5.0f);

  int frames = 0;
  float* rendered = ContextBridge::ExportAudio(frames, 0.25, 0.5);
  ASSERT_NE(rendered, nullptr);
  ASSERT_EQ(frames, kRate / 2);
  // The range starts at 0.25 s, which is frame 11,025 of the clip.
  const int first = kRate / 4;
  // The result is planar: all left samples come first, and the right ones start at index `frames`.
  // The step of 997 checks 23 frames spread over the range.
  for (int i = 0; i < frames; i += 997) {
    EXPECT_FLOAT_EQ(rendered[i], 0.5f * samples[2 * (first + i)]) << i;
    EXPECT_FLOAT_EQ(rendered[frames + i], samples[2 * (first + i) + 1]) << i;
  }
  // The caller owns the buffer and returns it with `free`, not `delete[]`.
  std::free(rendered);
  EXPECT_FALSE(audio::AudioContext::getInstance()->IsExporting());
}

}  // namespace
}  // namespace cantiva::test
