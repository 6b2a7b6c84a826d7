/*
 * Pins down the fragment hashes, partly by value and partly by what moves them. Fixed 64-bit
 * numbers guard the single hash step and the base hash of an empty fragment, so a change to the
 * mixing or to the inputs shows at once. The other hash tests compare fragments that differ in one
 * respect. The sample rate comes from the engine, so the fixture puts its own in place of the
 * shared instance; the last test needs no engine and checks the text of the cache keys.
 */
#include "models/rendering/fragment_hash.h"

#include <gtest/gtest.h>

#include "fragment_builder.h"
#include "models/rendering/result_cache_keys.h"
#include "recording_engine.h"
#include "util/scoped_instance_override.h"

namespace cantiva {
namespace {

struct Hashes {
  uint64_t base, addition, wave, cache, id;
  explicit Hashes(const std::shared_ptr<FragmentFeature>& fragment) {
    // Has to come first: this call fills in the stage hashes that are read below.
    id = ComputeFragmentHash(fragment);
    base = fragment->GetBaseHashId();
    addition = fragment->GetAdditionHashId();
    wave = fragment->GetWaveHashId();
    // The wave hash serves as the cache id. It leaves out the pattern, unlike `id`, so equal
    // content in two patterns gets the same one.
    cache = wave;
  }
};

// Derives the engine's ids from the arguments, so Pattern(1, 1) and Pattern(2, 2) differ in all
// four fields; the second has audio_pattern_id 20.
PatternID Pattern(int64_t id, int track) {
  PatternID pattern;
  pattern.pattern_ptr_id = id;
  pattern.track_id.track_ptr_id = track;
  pattern.audio_track_id = track;
  pattern.audio_pattern_id = id * 10;
  return pattern;
}

class FragmentHashTest : public ::testing::Test {
 protected:
  test::RecordingEngine engine_;
  ScopedInstanceOverride<RenderingEngine> scoped_engine_{&engine_};
};

// Worked by hand from the combine step: k = v * M, k ^= k >> 47, k *= M, h ^= k, h *= M,
// h += 0xe6546b64. A nonzero value is needed to see the mixing and the shift at all.
TEST_F(FragmentHashTest, StepMixesTheValueIntoTheRunningHash) {
  struct Case {
    uint64_t h, v, expected;
  };
  // With v = 0 the value k stays 0, and the first row is simply 31 * M + 0xe6546b64. The rows with
  // all bits set make the products wrap modulo 2^64, which is defined for unsigned integers.
  const Case cases[] = {
      {31, 0, 1004385012851651695ULL},
      {31, 1, 3052983576233406835ULL},
      {31, 0xffffffffffffffffULL, 10320846271042098426ULL},
      {0, 44100, 17404286306653959999ULL},
      {0xffffffffffffffffULL, 0x3f000000, 5499206075029340006ULL},
  };
  for (const Case& c : cases) EXPECT_EQ(HashStep(c.h, c.v), c.expected) << c.h << ", " << c.v;
}

// An empty fragment: 31, then the sample rate, the two empty model ids and the flag.
TEST_F(FragmentHashTest, EmptyBaseHashAtEachSampleRate) {
  struct Case {
    int sample_rate;
    uint64_t expected;
  };
  const Case cases[] = {
      {0, 4352705793736597215ULL},
      {44100, 3134873992104700704ULL},
      {48000, 16415574382098635399ULL},
  };
  for (const Case& c : cases) {
    // The rate is read while hashing, so it must be set before the call.
    engine_.sample_rate = c.sample_rate;
    uint64_t hash = 0;
    ComputeBaseHash(std::make_shared<FragmentFeature>(), hash);
    EXPECT_EQ(hash, c.expected) << c.sample_rate;
  }
}

TEST_F(FragmentHashTest, EachEditChangesItsStageAndTheLaterOnes) {
  const auto plain = test::MakeFragment({0.5, 1.0});
  const Hashes before(plain);

  const auto power = test::MakeFragment({0.5, 1.0});
  power->Curve(CurveType::kPower)[5] = 0.7f;
  const Hashes after_power(power);
  EXPECT_EQ(after_power.base, before.base);
  EXPECT_EQ(after_power.addition, before.addition);
  EXPECT_NE(after_power.wave, before.wave);

  const auto pitch = test::MakeFragment({0.5, 1.0});
  pitch->Curve(CurveType::kPitch)[5] = 440.0f;
  const Hashes after_pitch(pitch);
  EXPECT_EQ(after_pitch.base, before.base);
  EXPECT_NE(after_pitch.addition, before.addition);
  EXPECT_NE(after_pitch.wave, before.wave);

  // Pitch 62 instead of the default 60. The pitch of a note belongs to the base hash, whereas the
  // pitch curve edited above enters only at the addition stage.
  const Hashes after_note(test::MakeFragment({0.5, 1.0}, PatternID(), 0, 62));
  EXPECT_NE(after_note.base, before.base);
  EXPECT_NE(after_note.wave, before.wave);
}

// A pitch point of 0 hashes like one never set. For power 0 is a value in its own right, so
// setting it moves the wave hash.
TEST_F(FragmentHashTest, UnsetPitchAndZeroPowerPoints) {
  const Hashes unset(test::MakeFragment({0.5}));
  const auto zero_pitch = test::MakeFragment({0.5});
  zero_pitch->Curve(CurveType::kPitch)[3] = 0.0f;
  EXPECT_EQ(Hashes(zero_pitch).addition, unset.addition);
  const auto zero_power = test::MakeFragment({0.5});
  zero_power->Curve(CurveType::kPower)[3] = 0.0f;
  EXPECT_NE(Hashes(zero_power).wave, unset.wave);
}

TEST_F(FragmentHashTest, SameContentInTwoPatternsSharesTheCacheId) {
  const Hashes first(test::MakeFragment({0.5, 1.0}, Pattern(1, 1)));
  const Hashes second(test::MakeFragment({0.5, 1.0}, Pattern(2, 2)));
  EXPECT_EQ(first.base, second.base);
  EXPECT_EQ(first.cache, second.cache);
  EXPECT_NE(first.id, second.id);
}

TEST_F(FragmentHashTest, WaveModelEntersNoHashButTheSampleRateEntersAll) {
  const Hashes before(test::MakeFragment({0.5}));
  const auto other_wave_model = test::MakeFragment({0.5});
  other_wave_model->wave_font_id_ = "another";
  EXPECT_EQ(Hashes(other_wave_model).id, before.id);
  engine_.sample_rate = 44100;
  const Hashes resampled(test::MakeFragment({0.5}));
  EXPECT_NE(resampled.base, before.base);
  EXPECT_NE(resampled.wave, before.wave);
  EXPECT_NE(resampled.id, before.id);
}

TEST(ResultCacheKeyTest, DecimalCacheIdAndStageSuffix) {
  // The largest 64-bit value shows that the id is printed as unsigned; a signed conversion would
  // give -1.
  EXPECT_EQ(ResultCacheKey(18446744073709551615UL, CacheStage::kBase),
            "18446744073709551615param_meta_data");
  EXPECT_EQ(ResultCacheKey(7, CacheStage::kAddition), "7param_addition_meta");
  EXPECT_EQ(ResultCacheKey(0, CacheStage::kWave), "0param_wave");
}

}  // namespace
}  // namespace cantiva
