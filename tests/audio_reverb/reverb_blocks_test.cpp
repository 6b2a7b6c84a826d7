/*
 * Checks the reverb building blocks against known numbers: filter gains near both ends of the
 * spectrum, delay line output sample by sample, and the decay time of five late reverb models. The
 * filters are measured with sines, the models with a unit impulse whose band-passed left output
 * goes through the decay fit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "decay_measures.h"
#include "delay_f.h"
#include "iir_1st_f.h"
#include "nrev_f.h"
#include "progenitor2_f.h"
#include "signal_measures.h"
#include "strev_f.h"
#include "zrev2_f.h"

namespace cantiva::test {
namespace {

// Steady-state gain of a filter for a sine of `hz`.
double SineGain(fv3::iir_1st_f& filter, double hz, int rate) {
  // Half a second of output, of which only the second half is measured, so that the filter's
  // start-up transient has died away.
  std::vector<float> out(static_cast<std::size_t>(rate / 2));
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = filter.processd1(static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate)));
  }
  // A sine of amplitude 1 has an RMS of 0.7071, so the factor sqrt 2 makes an unchanged sine read
  // as gain 1.
  return Rms(std::span<const float>(out).last(out.size() / 2)) * std::numbers::sqrt2;
}

TEST(FirstOrderFilter, GainsAtLowAndHighFrequencies) {
  constexpr int kRate = 48000;
  struct Case {
    const char* name;
    std::function<void(fv3::iir_1st_f&)> design;
    double lowGain;   // at 20 Hz
    double highGain;  // at 20 kHz
  };
  const std::vector<Case> cases{
      {"low-pass 1 kHz", [](auto& f) { f.setLPF_BW(1000, kRate); }, 1.0, 0.0},
      {"high-pass 1 kHz", [](auto& f) { f.setHPF_BW(1000, kRate); }, 0.0, 1.0},
      {"all-pass 1 kHz", [](auto& f) { f.setAPF_BW(1000, kRate); }, 1.0, 1.0},
      {"low shelf x0.5", [](auto& f) { f.setLSF_BW(1000, 0.5, kRate); }, 0.5, 1.0},
      {"high shelf x0.25", [](auto& f) { f.setHSF_BW(1000, 0.25, kRate); }, 1.0, 0.25},
      {"low-pass beyond Nyquist", [](auto& f) { f.setLPF_BW(90000, kRate); }, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    // One filter per frequency, since a filter keeps its state from one sample to the next.
    fv3::iir_1st_f low, high;
    c.design(low);
    c.design(high);
    EXPECT_NEAR(SineGain(low, 20, kRate), c.lowGain, 0.08) << c.name;
    EXPECT_NEAR(SineGain(high, 20000, kRate), c.highGain, 0.12) << c.name;
  }
}

TEST(DelayLine, DelaysByItsSizeAndInterpolatesBetweenTaps) {
  fv3::delay_f line(16);
  line.setsize(3);
  std::vector<float> out;
  for (float x : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) out.push_back(line.process(x));
  // With a size of 3 the first input comes out at the fourth call.
  EXPECT_EQ(out, (std::vector<float>{0, 0, 0, 1, 2}));
  // Halfway between the newest value, 5, and the one before it, 4.
  EXPECT_FLOAT_EQ(line.tapfrac(1.5), 4.5f);
  // A size beyond the capacity of 16 is limited to it.
  line.setsize(100);
  EXPECT_EQ(line.getsize(), 16);
}

struct LateModelCase {
  const char* name;
  std::function<std::unique_ptr<fv3::revbase_f>(double rt60)> make;
};

// Wraps a model type in a factory, so one loop can build a fresh model for each decay time and
// rate.
template <class Model>
LateModelCase Case(const char* name) {
  return {name, [](double rt60) {
            auto model = std::make_unique<Model>();
            model->setrt60(rt60);
            return std::unique_ptr<fv3::revbase_f>(std::move(model));
          }};
}

TEST(LateModels, DecayTimeIsTheOneAskedForAtEveryRate) {
  const std::vector<LateModelCase> models{
      Case<fv3::zrev2_f>("zrev2"), Case<fv3::progenitor2_f>("progenitor2"),
      Case<fv3::nrev_f>("nrev"), Case<fv3::nrevb_f>("nrevb"), Case<fv3::strev_f>("strev")};
  for (const LateModelCase& model : models) {
    for (const double rt60 : {0.5, 2.0}) {
      for (const int rate : {44100, 48000, 96000}) {
        auto reverb = model.make(rt60);
        reverb->setSampleRate(rate);
        // The extra half second leaves room for the fit, which needs the curve to reach -25 dB:
        // about 0.21 s into a 0.5 s decay.
        std::vector<float> left(static_cast<std::size_t>(rate * (rt60 + 0.5)), 0.0f);
        std::vector<float> right(left.size(), 0.0f);
        left[0] = right[0] = 1.0f;
        reverb->processreplace(left.data(), right.data(), left.data(), right.data(),
                               static_cast<long>(left.size()));
        const double measured = SchroederRt60(BandPass(left, 500, 2000, rate), rate);
        // The tolerance is 15 percent, so 2.0 s may measure 1.7 to 2.3 s.
        EXPECT_NEAR(measured, rt60, 0.15 * rt60) << model.name << " at " << rate;
      }
    }
  }
}

}  // namespace
}  // namespace cantiva::test
