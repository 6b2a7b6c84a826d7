/*
 * Runs the plate engine: input passes a high-pass and a low-pass filter, then the one selected
 * model, and the result is mixed with the unfiltered input. Settings wait in the parameter store
 * until run() hands the changed ones to apply(). Shared settings go to all three models, also the
 * idle ones, because a value already applied is not sent again when the algorithm changes later. A
 * change of sample rate needs the filter cut-offs set again, which sampleRateChanged() does.
 */
#include "audio/reverb/plate_dsp.h"

#include <algorithm>
#include <cmath>

namespace audio::plate {

namespace {
constexpr double kLeastOutputDamp = 16000.0;
constexpr double kDcCutHz = 6.0;
constexpr double kSpinLimitHz = 12.0;
constexpr double kSpinDiff = 0.15;
}  // namespace

const std::array<ParameterRange, kParameterCount>& parameterRanges() {
  static const std::array<ParameterRange, kParameterCount> ranges{{
      {"dryLevel", 0, 100},
      {"wetLevel", 0, 100},
      {"algorithm", 0, 2},
      {"width", 0, 120},
      {"predelay", 0, 100},
      {"decay", 0.1f, 10},
      {"lowCut", 0, 1000},
      {"highCut", 1000, 20000},
      {"damping", 1000, 20000},
  }};
  return ranges;
}

const std::array<PresetRow<kParameterCount>, 2>& presets() {
  // Values stand in Parameter order; the third one picks the model, 2 for the first row and 1 for
  // the second.
  static const std::array<PresetRow<kParameterCount>, 2> rows{{
      {"Phat Tank", {0, 100, 2, 150, 10, 1, 50, 10000, 5050}},
      {"Clear Plate", {0, 100, 1, 100, 0, 0.6f, 100, 13000, 7000}},
  }};
  return rows;
}

PlateDSP::PlateDSP(double sampleRate)
    : sampleRate_(sampleRate),
      params_(presets()[0].values),
      current_(&nrevb_),
      filteredL_(kMaxChunkFrames),
      filteredR_(kMaxChunkFrames),
      wetL_(kMaxChunkFrames),
      wetR_(kMaxChunkFrames) {
  strev_.setdccutfreq(kDcCutHz);
  strev_.setspinlimit(kSpinLimitHz);
  strev_.setspindiff(kSpinDiff);
  for (fv3::revbase_f* model :
       {static_cast<fv3::revbase_f*>(&nrev_), static_cast<fv3::revbase_f*>(&nrevb_),
        static_cast<fv3::revbase_f*>(&strev_)}) {
    // The models deliver the wet signal alone; render() adds the dry part, so a dry share here
    // would be heard twice.
    model->setdryr(0);
    model->setwetr(1);
    model->setMuteOnChange(false);
    model->setSampleRate(sampleRate_);
  }
  // Repeats the rate for the models, but is also what gives the input filters their first rate and
  // cut-offs.
  sampleRateChanged(sampleRate_);
}

void PlateDSP::setParameterValue(unsigned index, float value) { params_.set(index, value); }

void PlateDSP::InitParams(int row) {
  if (row < 0 || row >= static_cast<int>(presets().size())) return;
  params_.load(presets()[row].values);
}

void PlateDSP::setInputHPF(float hz) { inputFilters_.setHighPass(hz); }

void PlateDSP::setInputLPF(float hz) { inputFilters_.setLowPass(hz); }

void PlateDSP::sampleRateChanged(double rate) {
  sampleRate_ = rate;
  inputFilters_.setRate(rate);
  nrev_.setSampleRate(rate);
  nrevb_.setSampleRate(rate);
  strev_.setSampleRate(rate);
  // The filters' coefficients depend on the rate, and setRate() only stores it. The cut-offs are
  // therefore set again after it; the next run would skip them as unchanged.
  setInputLPF(params_.get(kHighCut));
  setInputHPF(params_.get(kLowCut));
}

void PlateDSP::mute() {
  nrev_.mute();
  nrevb_.mute();
  strev_.mute();
}

// Returns null for an unknown number, which apply() takes as a request to keep the current model.
fv3::revbase_f* PlateDSP::modelOf(int algorithm) {
  switch (algorithm) {
    case 0:
      return &nrev_;
    case 1:
      return &nrevb_;
    case 2:
      return &strev_;
    default:
      return nullptr;
  }
}

int PlateDSP::currentAlgorithm() const {
  if (current_ == &nrev_) return 0;
  return current_ == &nrevb_ ? 1 : 2;
}

void PlateDSP::apply(unsigned index, float value) {
  switch (index) {
    case kDryLevel:
      dryLevel_ = value / 100.0f;
      break;
    case kWetLevel:
      wetLevel_ = value / 100.0f;
      break;
    case kAlgorithm: {
      // Truncation, not rounding: 1.9 is the second model. NaN and huge values choose none.
      const bool representable = std::isfinite(value) && std::fabs(value) < 1e6f;
      // Converting a float that does not fit an int is undefined, so the test must come before the
      // cast.
      fv3::revbase_f* chosen = representable ? modelOf(static_cast<int>(value)) : nullptr;
      // The outgoing model is cleared so that its old tail does not sound when it is chosen again.
      // Asking for the model already in use, as in going from 2 to 2.4, leaves its tail ringing.
      if (chosen != nullptr && chosen != current_) {
        current_->mute();
        current_ = chosen;
      }
      break;
    }
    case kWidth:
      nrev_.setwidth(value / 120.0);
      nrevb_.setwidth(value / 120.0);
      strev_.setwidth(value / 120.0);
      break;
    case kPredelay:
      nrev_.setPreDelay(value);
      nrevb_.setPreDelay(value);
      strev_.setPreDelay(value);
      break;
    case kDecay:
      nrev_.setrt60(value);
      nrevb_.setrt60(value);
      strev_.setrt60(value);
      break;
    case kLowCut:
      setInputHPF(value);
      break;
    case kHighCut:
      setInputLPF(value);
      break;
    case kDamping:
      nrev_.setDampLpf(value);
      nrevb_.setDampLpf(value);
      strev_.setdamp(value);
      // The output damping follows at twice the damping but never below 16000: 5050 would give
      // 10100 and is raised to 16000, while 9000 gives 18000.
      strev_.setoutputdamp(std::max(2.0 * value, kLeastOutputDamp));
      break;
    default:
      break;
  }
}

void PlateDSP::run(const float** inputs, float** outputs, unsigned frames) {
  // Applied once before the first chunk, so all chunks of a run share the same settings.
  params_.applyChanged([this](unsigned index, float value) { apply(index, value); });
  forEachChunk(frames, [&](unsigned offset, unsigned count) {
    render(inputs[0] + offset, inputs[1] + offset, outputs[0] + offset, outputs[1] + offset, count);
  });
}

void PlateDSP::render(const float* inL, const float* inR, float* outL, float* outR,
                      unsigned frames) {
  const float* const input[2] = {inL, inR};
  float* const filtered[2] = {filteredL_.data(), filteredR_.data()};
  inputFilters_.process(input, filtered, frames);
  // Only the selected model is run; the other two keep their state untouched.
  current_->processreplace(filtered[0], filtered[1], wetL_.data(), wetR_.data(), frames);
  for (unsigned i = 0; i < frames; ++i) {
    // The dry term uses the raw input, so the cut-offs shape only the reverb. Each sample is read
    // before its place is overwritten, which allows a channel to be rendered in place.
    outL[i] = dryLevel_ * inL[i] + wetLevel_ * wetL_[i];
    outR[i] = dryLevel_ * inR[i] + wetLevel_ * wetR_[i];
  }
}

}  // namespace audio::plate
