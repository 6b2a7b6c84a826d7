/*
 * Tests the hall, plate and room engines as a whole: how their presets decay, whether extreme
 * parameter values keep the output finite and bounded, and whether the way a signal is cut into
 * blocks changes the sound. Most tests build a new engine from EngineKinds(), set parameters
 * before the first frame, render an impulse or a repeatable noise burst and compare the results.
 * Smaller tests cover the splitting into chunks, the plate's choice of algorithm and the parameter
 * list that reports changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "audio/reverb/hall_dsp.h"
#include "audio/reverb/plate_dsp.h"
#include "audio/reverb/room_dsp.h"
#include "decay_measures.h"
#include "reverb_test_engines.h"
#include "signal_measures.h"

namespace cantiva::test {
namespace {

constexpr int kRate = 48000;

// One preset and the decay time expected of it; row is the preset number handed to the engine's
// factory.
struct PresetCase {
  int engine;  // index into EngineKinds()
  int row;
  double decaySeconds;
};

class PresetTail : public ::testing::TestWithParam<PresetCase> {
 protected:
  // Renders one and a half decay times plus half a second, so the tail passes -60 dB within the
  // response. A decay of 2.4 s gives 4.1 s, about 196,800 frames at 48 kHz.
  StereoSignal ImpulseResponse(int rate) const {
    const PresetCase& c = GetParam();
    auto engine = EngineKinds()[c.engine].make(rate, c.row);
    const std::vector<float> impulse{1.0f};
    return Render(*engine, impulse, static_cast<std::size_t>((c.decaySeconds * 1.5 + 0.5) * rate));
  }
};

// Over the 60 dB of the decay; below it the tail is numerical noise.
constexpr double kDecayRange = 1e-6;
// The band in which the presets' decay times are defined. Outside it the hall's lows ring up to
// 2.25 times longer by design, and 100 ms windows of such a slow, noise-like tail rise and
// fall by chance.
constexpr double kBandLowHz = 500.0;
constexpr double kBandHighHz = 2000.0;

TEST_P(PresetTail, EnergyFallsInEverySuccessive100msWindow) {
  const StereoSignal response = ImpulseResponse(kRate);
  std::vector<double> energies =
      WindowEnergies(BandPass(response.left, kBandLowHz, kBandHighHz, kRate), 0.1, kRate);
  const std::vector<double> right =
      WindowEnergies(BandPass(response.right, kBandLowHz, kBandHighHz, kRate), 0.1, kRate);
  // The channels are summed, so energy that only moves from one side to the other does not count
  // as a rise.
  for (std::size_t k = 0; k < energies.size(); ++k) energies[k] += right[k];
  // With no energy in the first window the loop below would compare nothing and the test would
  // pass on silence.
  ASSERT_GT(energies.front(), 0.0);
  // Stops at the first window 60 dB below the first one; a response that ends earlier stops it
  // too.
  for (std::size_t k = 1; k < energies.size() && energies[k] > kDecayRange * energies[0]; ++k) {
    EXPECT_LT(energies[k], energies[k - 1])
        << "window " << k << " of " << energies.size() << ", first " << energies[0];
  }
}

TEST_P(PresetTail, MidBandDecayTimeIsThePresetsDecay) {
  const PresetCase& c = GetParam();
  const StereoSignal response = ImpulseResponse(kRate);
  const double rt60 = SchroederRt60(BandPass(response.left, kBandLowHz, kBandHighHz, kRate), kRate);
  // The band of 30 percent allows 1.68 to 3.12 s for a decay of 2.4 s.
  EXPECT_NEAR(rt60, c.decaySeconds, 0.3 * c.decaySeconds);
}

// The first number follows the order of EngineKinds(): 0 is the hall, 1 the plate, 2 the room.
// Reordering that list would pair these decay times with the wrong engines.
INSTANTIATE_TEST_SUITE_P(EveryPreset, PresetTail,
                         ::testing::Values(PresetCase{0, 0, 2.4}, PresetCase{0, 1, 1.2},
                                           PresetCase{1, 0, 1.0}, PresetCase{1, 1, 0.6},
                                           PresetCase{2, 0, 1.0}, PresetCase{2, 1, 0.6}));

// A NaN must be looked for explicitly, because a peak search built on comparisons can pass over
// it.
bool AllFinite(const StereoSignal& signal) {
  for (const auto* channel : {&signal.left, &signal.right}) {
    for (float sample : *channel) {
      if (!std::isfinite(sample)) return false;
    }
  }
  return true;
}

std::vector<float> NoiseBurst(int rate) {
  // The fixed seed gives the same burst at each call, which the tests that compare two renderings
  // for equality depend on.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  // A twentieth of a second: 2,400 samples at 48 kHz.
  std::vector<float> burst(static_cast<std::size_t>(rate / 20));
  for (float& sample : burst) sample = noise(random);
  return burst;
}

// Output of an engine with some parameters set, for a noise burst and the tail after it.
StereoSignal RenderWith(const EngineKind& kind, int rate,
                        const std::function<void(audio::AbstractDSP&)>& configure) {
  // Starts from preset row 0, so parameters that configure() leaves alone keep that preset's
  // values.
  auto engine = kind.make(rate, 0);
  configure(*engine);
  // Half a second in total: 50 ms of noise and 450 ms of tail.
  return Render(*engine, NoiseBurst(rate), static_cast<std::size_t>(rate / 2));
}

// Bounded: the tail never grows beyond a few times full scale.
constexpr float kBound = 8.0f;

// Moves one parameter at a time and leaves the rest at the preset, so a failure message names the
// parameter responsible.
TEST(ReverbRanges, EveryParameterAtBothEndsOfItsRangeStaysFiniteAndBounded) {
  for (const EngineKind& kind : EngineKinds()) {
    for (unsigned index = 0; index < kind.ranges.size(); ++index) {
      for (const bool top : {false, true}) {
        const float value = top ? kind.ranges[index].max : kind.ranges[index].min;
        const StereoSignal out = RenderWith(kind, kRate, [&](audio::AbstractDSP& engine) {
          engine.setParameterValue(index, value);
        });
        EXPECT_TRUE(AllFinite(out)) << kind.name << " " << kind.ranges[index].name << " " << value;
        EXPECT_LT(std::max(Peak(out.left), Peak(out.right)), kBound)
            << kind.name << " " << kind.ranges[index].name << " " << value;
      }
    }
  }
}

// Pushes all parameters to the same end at once, which reaches combinations that the one-at-a-time
// test does not, and repeats this at each rate because filters and delays depend on it.
TEST(ReverbRanges, AllParametersAtOneEndTogetherAtEveryRate) {
  for (const EngineKind& kind : EngineKinds()) {
    for (const int rate : {44100, 48000, 96000}) {
      for (const bool top : {false, true}) {
        const StereoSignal out = RenderWith(kind, rate, [&](audio::AbstractDSP& engine) {
          for (unsigned index = 0; index < kind.ranges.size(); ++index) {
            engine.setParameterValue(index, top ? kind.ranges[index].max : kind.ranges[index].min);
          }
        });
        EXPECT_TRUE(AllFinite(out)) << kind.name << " at " << rate << (top ? " max" : " min");
        EXPECT_LT(std::max(Peak(out.left), Peak(out.right)), kBound)
            << kind.name << " at " << rate << (top ? " max" : " min");
      }
    }
  }
}

TEST(ReverbRanges, PresetsDecayAtEveryRate) {
  for (const EngineKind& kind : EngineKinds()) {
    for (const int rate : {44100, 96000}) {
      auto engine = kind.make(rate, 0);
      // Four seconds of output, long enough for the row 0 presets, whose longest decay is 2.4 s.
      const StereoSignal out =
          Render(*engine, NoiseBurst(rate), static_cast<std::size_t>(rate) * 4);
      ASSERT_TRUE(AllFinite(out)) << kind.name << " at " << rate;
      const std::span<const float> left(out.left);
      // Compares the last tenth of a second with the first, which holds the burst; a factor of
      // 0.01 is a drop of 40 dB.
      EXPECT_LT(Rms(left.last(rate / 10)), 0.01 * Rms(left.first(rate / 10)))
          << kind.name << " at " << rate;
    }
  }
}

TEST(ReverbChunks, ChunksOfAtMost4096Frames) {
  std::vector<unsigned> counts;
  audio::forEachChunk(10000, [&](unsigned offset, unsigned count) {
    // Each chunk before the current one was full, so the offset is 4096 times the number already
    // seen: 0, 4096, 8192.
    EXPECT_EQ(offset, 4096u * counts.size());
    counts.push_back(count);
  });
  EXPECT_EQ(counts, (std::vector<unsigned>{4096, 4096, 1808}));
}

TEST(ReverbChunks, ALongBlockSoundsLikeItsChunksRenderedOneByOne) {
  for (const EngineKind& kind : EngineKinds()) {
    const std::vector<float> burst = NoiseBurst(kRate);
    auto whole = kind.make(kRate, 1);
    auto pieces = kind.make(kRate, 1);
    // The block size equals the length, so the engine gets all 10,000 frames in a single run().
    const StereoSignal once = Render(*whole, burst, 10000, 10000);
    StereoSignal chunked{std::vector<float>(10000, 0.0f), std::vector<float>(10000, 0.0f)};
    std::copy(burst.begin(), burst.end(), chunked.left.begin());
    std::copy(burst.begin(), burst.end(), chunked.right.begin());
    unsigned start = 0;
    // The same cuts that forEachChunk() makes of 10,000 frames. The outputs must then match
    // exactly, not just closely.
    for (const unsigned count : {4096u, 4096u, 1808u}) {
      float* channels[2] = {chunked.left.data() + start, chunked.right.data() + start};
      // Input and output are the same memory, as in Render(), so both engines work in place.
      const float* inputs[2] = {channels[0], channels[1]};
      pieces->run(inputs, channels, count);
      start += count;
    }
    EXPECT_EQ(once.left, chunked.left) << kind.name;
    EXPECT_EQ(once.right, chunked.right) << kind.name;
  }
}

// The first engine's output for a noise burst with one parameter set.
StereoSignal RenderWithParameter(int engine, unsigned index, float value) {
  // The engine is the one at the given index, at preset row 0 and 48 kHz.
  return RenderWith(EngineKinds()[engine], kRate,
                    [&](audio::AbstractDSP& dsp) { dsp.setParameterValue(index, value); });
}

TEST(ReverbInputFilters, CutOffsAreClampedToHalfTheRateAndZero) {
  struct Case {
    const char* name;
    int engine;
    unsigned index;
    float outside;
    float limit;
  };
  // Each row pairs a value outside the range with the limit it should act like: 30,000 Hz with
  // 24,000, half of 48 kHz, and -50 with 0.
  const Case cases[] = {
      {"plate high cut", 1, audio::plate::kHighCut, 30000, 24000},
      {"plate low cut", 1, audio::plate::kLowCut, -50, 0},
      {"room high cut", 2, audio::room::kHighCut, 30000, 24000},
      {"room low cut", 2, audio::room::kLowCut, -50, 0},
  };
  for (const Case& c : cases) {
    const StereoSignal outside = RenderWithParameter(c.engine, c.index, c.outside);
    const StereoSignal limit = RenderWithParameter(c.engine, c.index, c.limit);
    EXPECT_EQ(outside.left, limit.left) << c.name;
    // The limit itself is applied: it sounds different from the preset's own value.
    EXPECT_NE(limit.left, RenderWithParameter(c.engine, c.index, 5000).left) << c.name;
  }
}

// The early reflections have two separate ways out: a level for what is heard and a send into the
// late model. The test mutes the first and shows that the second still works.
TEST(HallRouting, EarlyReflectionsFeedTheLateModelEvenWhenNotHeard) {
  const auto render = [](float earlyLevel, float earlySend, float lateLevel) {
    return RenderWith(EngineKinds()[0], kRate, [&](audio::AbstractDSP& hall) {
      hall.setParameterValue(audio::hall::kEarlyLevel, earlyLevel);
      hall.setParameterValue(audio::hall::kEarlySend, earlySend);
      hall.setParameterValue(audio::hall::kLateLevel, lateLevel);
    });
  };
  // With both levels at 0 the output is exactly silent even though the send is at 23, so the send
  // alone is not heard and no dry input gets through.
  EXPECT_EQ(Peak(render(0, 23, 0).left), 0.0f);
  // A negative early level acts like 0 and does not come out as inverted sound.
  EXPECT_EQ(Peak(render(-10, 23, 0).left), 0.0f);
  // Only the send differs between these two, so a difference in sound must have come through the
  // late model.
  EXPECT_NE(render(0, 23, 20).left, render(0, 0, 20).left);
}

TEST(PlateAlgorithm, FirstRunSwitchesToThePresetsModelAndTruncatesTheChoice) {
  audio::plate::PlateDSP plate(kRate);
  // A new plate reports 1 until its first run, which brings in the preset's model.
  EXPECT_EQ(plate.currentAlgorithm(), 1);
  const std::vector<float> silence(16, 0.0f);
  Render(plate, silence, 16);
  EXPECT_EQ(plate.currentAlgorithm(), 2);

  struct Case {
    float value;
    int expected;
  };
  // The same plate goes through the cases in order, so each starts from the algorithm the previous
  // one left. 1.9 is cut down to 1, not rounded to 2, and NaN ends at 0.
  for (const Case& c :
       {Case{1.9f, 1}, Case{3.0f, 1}, Case{0.0f, 0}, Case{-1.5f, 0}, Case{NAN, 0}, Case{2.0f, 2}}) {
    plate.setParameterValue(audio::plate::kAlgorithm, c.value);
    // The choice is read back after a short run, as in the first step above; silence is enough for
    // that.
    Render(plate, silence, 16);
    EXPECT_EQ(plate.currentAlgorithm(), c.expected) << c.value;
  }
}

TEST(DspParameters, AppliesEveryValueFirstThenOnlyRealChanges) {
  audio::DspParameters<3> params({0.5f, 2.0f, 3.0f});
  std::vector<std::pair<unsigned, float>> applied;
  const auto record = [&](unsigned index, float value) { applied.emplace_back(index, value); };
  // Nothing has been applied yet, so the starting values are reported too, in index order.
  params.applyChanged(record);
  EXPECT_EQ(applied, (std::vector<std::pair<unsigned, float>>{{0, 0.5f}, {1, 2.0f}, {2, 3.0f}}));

  applied.clear();
  // One float step above 0.5 is too small to count as a change, so index 0 is missing from the
  // second report.
  params.set(0, std::nextafter(0.5f, 1.0f));  // within the threshold of the applied value
  params.set(2, 3.5f);
  params.set(7, 9.0f);  // beyond the list: ignored
  params.applyChanged(record);
  EXPECT_EQ(applied, (std::vector<std::pair<unsigned, float>>{{2, 3.5f}}));
  // Reading beyond the three entries gives 0 and shows that the 9.0 was not stored.
  EXPECT_EQ(params.get(7), 0.0f);
  EXPECT_EQ(params.get(2), 3.5f);
}

}  // namespace
}  // namespace cantiva::test

namespace cantiva::test {
namespace {

// The largest difference between two renderings, relative to the peak of the first.
double RelativeDifference(const StereoSignal& a, const StereoSignal& b) {
  // Both renderings must have the same length, since the size of the first bounds the loop, and
  // the first must not be silent, since its peak is the divisor. A largest difference of 1e-7
  // against a peak of 0.5 gives 2e-7.
  double worst = 0.0;
  for (const auto& [x, y] : {std::pair{&a.left, &b.left}, std::pair{&a.right, &b.right}}) {
    for (std::size_t i = 0; i < x->size(); ++i) {
      worst = std::max(worst, static_cast<double>(std::fabs((*x)[i] - (*y)[i])));
    }
  }
  return worst / std::max(Peak(a.left), Peak(a.right));
}

// The engines work on whole blocks wherever no recursion forbids it. Rendered in blocks of any
// size, they give what 512-frame blocks give, within the rounding of the modulation oscillators,
// which start each block from the exact phase. The small rooms and short pre-delays make the
// engines' recursive delays and the pre-delay shorter than most of the block sizes.
TEST(ReverbBlocks, AnyBlockSizeSoundsLikeBlocksOf512Frames) {
  struct Case {
    int engine;
    int row;
    std::vector<std::pair<unsigned, float>> parameters;
  };
  // Rows without parameters test the plain presets; the others shrink the room or the pre-delay.
  const Case cases[] = {
      {0, 0, {}},
      {0, 1, {}},
      {0, 0, {{audio::hall::kSize, 10}, {audio::hall::kPredelay, 1}}},
      {1, 0, {}},
      {1, 1, {{audio::plate::kPredelay, 1}}},
      {2, 0, {}},
      {2, 1, {{audio::room::kSize, 5}, {audio::room::kPredelay, 1}}},
  };
  const std::vector<float> burst = NoiseBurst(kRate);
  const std::size_t frames = kRate / 2;
  for (const Case& c : cases) {
    const auto render = [&](unsigned blockFrames) {
      // A new engine for each rendering, so no tail or oscillator phase carries over from the one
      // before.
      auto engine = EngineKinds()[c.engine].make(kRate, c.row);
      for (const auto& [index, value] : c.parameters) engine->setParameterValue(index, value);
      return Render(*engine, burst, frames, blockFrames);
    };
    const StereoSignal reference = render(512);
    // The sizes lie on both sides of the reference's 512. Sizes that do not divide the 24,000
    // frames also test a short last block: 7 leaves 4 frames and 4096 leaves 3,520.
    for (const unsigned blockFrames : {1u, 7u, 64u, 4096u}) {
      EXPECT_LT(RelativeDifference(reference, render(blockFrames)), 1e-6)
          << EngineKinds()[c.engine].name << " row " << c.row << " with " << c.parameters.size()
          << " changes, blocks of " << blockFrames;
    }
  }
}

}  // namespace
}  // namespace cantiva::test
