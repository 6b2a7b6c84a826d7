/*
 * Checks one pattern of the singer track: which fragments fall into a block, how they are mixed
 * and faded, and how ranges, volume curve and sample rate act on the result. A pattern has a real
 * range, from whose start fragment times are counted, and a play range, outside which it is
 * silent. Some tests render the plain mix by offset from the real start, others a block by song
 * position with play range and volume applied. Ranges are compared in samples, 48000 to the second
 * unless a test changes the rate.
 */
#include "audio/ai/ai_singer_pattern.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audio/realtime_log.h"
#include "log_capture.h"
#include "wav_bytes.h"

namespace {

constexpr int kRate = 48000;

// A fragment of constant samples (edge ramps aside) with optional windows, times in seconds.
std::shared_ptr<audio::Fragment> Fragment(double start, double end, double in_start = 0,
                                          double in_end = 0, double out_start = 0,
                                          double out_end = 0, int rate = kRate) {
  const auto frames = static_cast<int>((end - start) * rate);
  const auto bytes = cantiva::test::MakeWavBytes(std::vector<float>(frames, 1.0f), rate);
  return std::make_shared<audio::Fragment>(bytes.data(), bytes.size(), start, end, in_start, in_end,
                                           out_start, out_end, rate);
}

std::vector<float> Mono(audio::AISingerPattern& pattern, int offset, int count) {
  std::vector<float> out(count);
  pattern.RenderMono(out.data(), offset, count);
  return out;
}

// The block from song sample `position`, in a buffer that already holds other sound.
std::vector<float> Block(audio::AISingerPattern& pattern, int position, int count) {
  // The 0.25 already in the buffer shows that rendering replaces the contents: the tests expect
  // exact values such as 0 or 1, without that amount left over.
  std::vector<float> out(count, 0.25f);
  pattern.RenderAudio(position, count, out.data());
  return out;
}

// Windows of 0.05 s: the earlier fragment fades out over [0.95, 1.0], the later in over the same.
TEST(AISingerPattern, OverlappingWindowsCrossFadeWithTheirOwnCurves) {
  audio::AISingerPattern pattern(0, 3, 0, 3, kRate);
  const auto earlier = Fragment(0, 1.0, 0, 0, 0.95, 1.0);
  const auto later = Fragment(0.95, 2.0, 0.95, 1.0);
  // The later fragment is added first, so the fades cannot depend on the order of adding.
  pattern.AddFragment(later);
  pattern.AddFragment(earlier);
  // 0.95 s is sample 45600 and the window is 2400 samples long; one more is rendered to see the
  // first sample after the earlier fragment's end.
  const auto out = Mono(pattern, 45600, 2401);
  const auto& a = *earlier;
  const auto& b = *later;
  EXPECT_FLOAT_EQ(out[0], a.sample(45600));  // the later fragment's gain is 0 at its window start
  // Halfway through the window the fade-out gain is 0.5 to the fourth power, 0.0625, and the
  // fade-in gain is the fourth root of 0.5, 0.8408964. The two do not add up to 1. Fragment
  // samples are counted from their own start, so b is read at 1200 where a is read at 46800.
  EXPECT_NEAR(out[1200], 0.0625f * a.sample(46800) + 0.8408964f * b.sample(1200), 1e-6f);
  EXPECT_FLOAT_EQ(out[2400], b.sample(2400));  // the earlier fragment has ended at its window end
}

// Three fragments in one block are each mixed, and the block still says so in the log.
TEST(AISingerPattern, ThreeFragmentsInABlockAreAllMixed) {
  // Empties the queue of messages left by earlier tests.
  audio::RealtimeLog::instance().drain();
  audio::AISingerPattern pattern(0, 3, 0, 3, kRate);
  pattern.AddFragment(Fragment(0, 1.0));
  pattern.AddFragment(Fragment(0.5, 1.5));
  pattern.AddFragment(Fragment(0.75, 2.0));
  // Sample 40000 is about 0.83 s, inside all three fragments, so their samples of 1.0 add up to
  // 3.0.
  const auto out = Mono(pattern, 40000, 256);
  EXPECT_FLOAT_EQ(out[0], 3.0f);
  cantiva::test::LogCapture capture;
  // Rendering only queues the message; this call passes it on to the log, so the capture has to
  // exist before it.
  audio::RealtimeLog::instance().drain();
  EXPECT_TRUE(
      capture.Contains(google::GLOG_INFO, "Fragment size 3 error : (0, 1)(0.5, 1.5)(0.75, 2)"));
}

TEST(AISingerPattern, AFragmentEndingWhereTheBlockBeginsIsNotInIt) {
  audio::AISingerPattern pattern(0, 3, 0, 3, kRate);
  pattern.AddFragment(Fragment(0, 1.0));
  pattern.AddFragment(Fragment(1.0, 2.0));
  pattern.AddFragment(Fragment(2.0, 2.5));
  // The results are indices into the pattern's fragments. Ranges are half open: sample 48000
  // belongs to fragment 1 and no longer to fragment 0.
  EXPECT_EQ(pattern.GetPlayFragments(48000, 512), (std::vector<int>{1}));
  EXPECT_EQ(pattern.GetPlayFragments(48000 - 512, 512), (std::vector<int>{0}));
  // The two samples are 95999, the last one of fragment 1, and 96000, the first one of fragment 2.
  EXPECT_EQ(pattern.GetPlayFragments(96000 - 1, 2), (std::vector<int>{1, 2}));
}

struct BlockCase {
  int position;
  int first_sound;  // -1: silent
  int last_sound;
};

class PlayWindowTest : public ::testing::TestWithParam<BlockCase> {};

// Play range [0.5 s, 1 s) = samples [24000, 48000) of a fragment that covers [0, 2 s).
TEST_P(PlayWindowTest, OnlyThePlayRangeSounds) {
  audio::AISingerPattern pattern(0, 2, 0.5, 1.0, kRate);
  pattern.AddFragment(Fragment(0, 2.0));
  const std::vector<float> block = Block(pattern, GetParam().position, 512);
  for (int i = 0; i < 512; ++i) {
    const bool sounds = i >= GetParam().first_sound && i <= GetParam().last_sound;
    ASSERT_EQ(block[i], sounds ? 1.0f : 0.0f) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, PlayWindowTest,
                         ::testing::Values(BlockCase{24000, 0, 511}, BlockCase{23900, 100, 511},
                                           BlockCase{48000 - 512, 0, 511},
                                           BlockCase{48000 - 412, 0, 411}, BlockCase{48000, -1, -1},
                                           BlockCase{10000, -1, -1}));

TEST(AISingerPattern, TheVolumeCurveScalesAndInterpolatesUpToTheRealEnd) {
  // The real range is 1 s but the play range is 2 s, so the fragment goes on sounding where the
  // curve has ended. The curve has 100 points for that second, one per 480 samples.
  audio::AISingerPattern pattern(0, 1, 0, 2, kRate);
  ASSERT_EQ(pattern.volumeCurveSize(), 100u);
  pattern.AddFragment(Fragment(0, 2.0));
  pattern.SetVolumeCurve(0, {0.0f, 1.0f});
  pattern.SetVolumeCurve(2, std::vector<float>(98, 0.5f));
  // Sample 240 lies midway between points 0 and 1, which makes the volume 0.5. The factor 240 /
  // 2048 is the fragment's own ramp at its edge.
  EXPECT_FLOAT_EQ(Block(pattern, 0, 512)[240], 0.5f * 1.0f * 240 / 2048);  // halfway from 0 to 1
  EXPECT_FLOAT_EQ(Block(pattern, 24000, 512)[0], 0.5f);
  EXPECT_FLOAT_EQ(Block(pattern, 48000, 512)[0], 1.0f);  // past the real end
  pattern.ClearVolumeCurve();
  EXPECT_FLOAT_EQ(Block(pattern, 24000, 512)[0], 1.0f);
}

TEST(AISingerPattern, AVolumeCurveIndexOutsideTheCurveChangesNothing) {
  audio::AISingerPattern pattern(0, 1, 0, 1, kRate);
  cantiva::test::LogCapture capture;
  pattern.SetVolumeCurve(100, {0.5f});
  pattern.SetVolumeCurve(-1, {0.5f});
  EXPECT_TRUE(capture.Contains(google::GLOG_WARNING, "SetVolumeCurve error: index 100, size 100"));
  EXPECT_TRUE(capture.Contains(google::GLOG_WARNING, "SetVolumeCurve error: index -1, size 100"));
  EXPECT_FLOAT_EQ(pattern.volumeCurvePoint(99), 1.0f);
  // Starts inside the curve but runs past its end: points 98 and 99 are set and the third value is
  // dropped.
  pattern.SetVolumeCurve(98, {0.25f, 0.25f, 0.25f});
  EXPECT_FLOAT_EQ(pattern.volumeCurvePoint(99), 0.25f);
}

TEST(AISingerPattern, SetRangeWithUnchangedLengthsIsAMove) {
  audio::AISingerPattern pattern(1, 3, 1.5, 2.5, kRate);
  // Both lengths stay the same, 2 s real and 1 s play, so only the play start counts. It goes from
  // 1.5 s to 2.0 s, and the real range moves by the same 0.5 s, to 1.5 s up to 3.5 s.
  pattern.setRange(7, 9, 2.0, 3.0);  // the real start given is ignored
  EXPECT_EQ(pattern.getRealRangeSamples(), std::make_pair(72000, 168000));
  EXPECT_EQ(pattern.getPlayRange(), std::make_pair(96000, 144000));
  // The lengths differ this time, so both ranges are taken as given.
  pattern.setRange(0, 4, 0.5, 1.0);
  EXPECT_EQ(pattern.getRealRangeSamples(), std::make_pair(0, 192000));
  EXPECT_EQ(pattern.getPlayRange(), std::make_pair(24000, 48000));
  // The argument is the new play start, not a distance: play goes from 0.5 s to 1.0 s and the real
  // range follows by 0.5 s.
  pattern.move(1.0);
  EXPECT_EQ(pattern.getRealRangeSamples(), std::make_pair(24000, 216000));
  EXPECT_EQ(pattern.getPlayRange(), std::make_pair(48000, 72000));
  pattern.setPlayRange(2.0, 1.0);  // an end before the start pulls the start down
  EXPECT_EQ(pattern.getPlayRange(), std::make_pair(48000, 48000));
}

TEST(AISingerPattern, ARateChangeKeepsTimesAndDecodesFragmentsAgain) {
  // At 44100 Hz the real start is sample 66150; after the change the same 1.5 s must be sample
  // 72000.
  audio::AISingerPattern pattern(1.5, 3.5, 1.5, 3.0, 44100);
  const auto fragment = Fragment(0.5, 1.0, 0, 0, 0, 0, 44100);
  const auto id = pattern.AddFragment(fragment);
  pattern.SampleRateChange(48000);
  double start = 0;
  double end = 0;
  pattern.getPlayRange(start, end);
  EXPECT_DOUBLE_EQ(start, 1.5);
  EXPECT_DOUBLE_EQ(end, 3.0);
  EXPECT_EQ(pattern.getRealRangeSamples().first, 72000);
  // The fragment now starts 0.5 s after the real start at the new rate and is as long as before.
  const auto out = Mono(pattern, 24000 - 10, 40);
  // Index 9 is sample 23999, the last one before the fragment starts at 24000.
  EXPECT_FLOAT_EQ(out[9], 0.0f);
  EXPECT_EQ(pattern.GetPlayFragments(24000, 24000), (std::vector<int>{0}));
  // The fragment lasts 0.5 s and must end at 48000. With its old length of 22050 samples it would
  // end at 46050.
  EXPECT_EQ(pattern.GetPlayFragments(48000, 10), (std::vector<int>{}));
  EXPECT_TRUE(pattern.RemoveFragment(id));
}

TEST(AISingerPattern, AFragmentMadeAtAnotherRateIsDecodedAtThePatternRate) {
  audio::AISingerPattern pattern(0, 2, 0, 2, kRate);
  // At 22050 Hz this fragment has 11025 samples; at the pattern's rate it has to fill 48000 up to
  // 72000.
  pattern.AddFragment(Fragment(1.0, 1.5, 0, 0, 0, 0, 22050));
  EXPECT_EQ(pattern.GetPlayFragments(48000, 24000), (std::vector<int>{0}));
  EXPECT_EQ(pattern.GetPlayFragments(72000, 10), (std::vector<int>{}));
}

TEST(AISingerPattern, RemovingFragmentsByIdAndAll) {
  audio::AISingerPattern pattern(0, 2, 0, 2, kRate);
  const auto first = pattern.AddFragment(Fragment(0, 0.5));
  pattern.AddFragment(Fragment(0.5, 1.0));
  cantiva::test::LogCapture capture;
  EXPECT_TRUE(pattern.RemoveFragment(first));
  // The message gives the fragment's range in samples: 0.5 s is 24000.
  EXPECT_TRUE(capture.Contains(google::GLOG_INFO,
                               "Remove fragment " + std::to_string(first) + ": (0, 24000)"));
  EXPECT_FALSE(pattern.RemoveFragment(first));
  EXPECT_TRUE(
      capture.Contains(google::GLOG_INFO, "Remove fragment " + std::to_string(first) + " error"));
  EXPECT_EQ(pattern.fragmentCount(), 1u);
  pattern.RemoveAllFragments();
  EXPECT_EQ(pattern.fragmentCount(), 0u);
  // Sample 30000 lay inside the second fragment, so silence here shows that it is gone from the
  // mix and not just from the count.
  EXPECT_EQ(Mono(pattern, 30000, 16), std::vector<float>(16, 0.0f));
}

}  // namespace
