/*
 * Runs the stages shared by the reverberation models. Input is cut into blocks that fit the
 * scratch buffers, delayed or copied, rendered by the model's processloop2, then filtered, spread
 * by the width and mixed with the undelayed dry signal. Setters replace non-finite values or
 * ignore them, and those that change delay lengths go through lengthsChanged, which calls back
 * into the model.
 */
#include "revbase_f.h"

#include <algorithm>
#include <cmath>

namespace fv3 {

namespace {
double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }
}  // namespace

// The pre-delay capacity uses a size factor of 1 because the room size does not scale the
// pre-delay. Models must call setFsFactors themselves, as their override cannot be reached from
// here.
revbase_f::revbase_f(double minRsFactor, double maxRsFactor)
    : minRsFactor_(minRsFactor),
      maxRsFactor_(maxRsFactor),
      preDelayL_(capacityFor(kMaxPreDelayMs, 1.0)),
      preDelayR_(capacityFor(kMaxPreDelayMs, 1.0)),
      scratchInL_(kBlockFrames),
      scratchInR_(kBlockFrames),
      scratchWetL_(kBlockFrames),
      scratchWetR_(kBlockFrames) {}

void revbase_f::processreplace(const float* inputL, const float* inputR, float* outputL,
                               float* outputR, long frames) {
  for (long done = 0; done < frames; done += kBlockFrames) {
    const long count = std::min(kBlockFrames, frames - done);
    processChunk(inputL + done, inputR + done, outputL + done, outputR + done, count);
  }
}

void revbase_f::processChunk(const float* inputL, const float* inputR, float* outputL,
                             float* outputR, long frames) {
  if (preDelaySamples_ > 0) {
    preDelayL_.processBlock(inputL, scratchInL_.data(), frames);
    preDelayR_.processBlock(inputR, scratchInR_.data(), frames);
  } else {
    // Copied even without a pre-delay, since the model may overwrite its input while the dry
    // signal is still needed below.
    std::copy_n(inputL, frames, scratchInL_.begin());
    std::copy_n(inputR, frames, scratchInR_.begin());
  }
  processloop2(frames, scratchInL_.data(), scratchInR_.data(), scratchWetL_.data(),
               scratchWetR_.data());
  // Width 1 gives direct = wet and cross = 0, width 0 gives wet / 2 for both, and width -1 moves
  // everything to cross. At 0.5 the shares are 0.75 and 0.25.
  const auto direct = static_cast<float>(wet_ * (1.0 + width_) / 2.0);
  const auto cross = static_cast<float>(wet_ * (1.0 - width_) / 2.0);
  const auto dry = static_cast<float>(dry_);
  // Local copies of the output filters: their state then stays in registers instead of being
  // stored and reloaded around every write to the output, which could alias it.
  std::array<iir_1st_f, 2> hpf = outputHpf_;
  std::array<iir_1st_f, 2> lpf = outputLpf_;
  for (long i = 0; i < frames; ++i) {
    float wetL = scratchWetL_[i];
    float wetR = scratchWetR_[i];
    if (hpfOn_) {
      wetL = hpf[0].processd1(wetL);
      wetR = hpf[1].processd1(wetR);
    }
    if (lpfOn_) {
      wetL = lpf[0].processd1(wetL);
      wetR = lpf[1].processd1(wetR);
    }
    // Both dry samples are read before either output is written, because the outputs may be the
    // inputs.
    const float dryL = inputL[i];
    const float dryR = inputR[i];
    outputL[i] = dry * dryL + direct * wetL + cross * wetR;
    outputR[i] = dry * dryR + direct * wetR + cross * wetL;
  }
  // Without this copy back, each block would start from the old filter state.
  outputHpf_ = hpf;
  outputLpf_ = lpf;
}

void revbase_f::mute() {
  preDelayL_.mute();
  preDelayR_.mute();
  for (auto& filter : outputLpf_) filter.mute();
  for (auto& filter : outputHpf_) filter.mute();
}

void revbase_f::setSampleRate(double fs) {
  if (!(fs > 0.0) || !std::isfinite(fs)) return;
  sampleRate_ = fs;
  // The pre-delay is kept in milliseconds and converted again at the new rate: 20 ms is 960
  // samples at 48000 Hz.
  setPreDelay(preDelayMs_);
  updateOutputFilters();
  lengthsChanged();
}

void revbase_f::setRSFactor(double factor) {
  rsFactor_ = std::clamp(finiteOr(factor, 1.0), minRsFactor_, maxRsFactor_);
  lengthsChanged();
}

void revbase_f::setPreDelay(double ms) {
  preDelayMs_ = std::clamp(finiteOr(ms, 0.0), 0.0, kMaxPreDelayMs);
  preDelaySamples_ = std::lround(preDelayMs_ * sampleRate_ / 1000.0);
  preDelayL_.setsize(preDelaySamples_);
  preDelayR_.setsize(preDelaySamples_);
}

void revbase_f::setwet(double dB) { setwetr(std::pow(10.0, finiteOr(dB, 0.0) / 20.0)); }

void revbase_f::setwetr(double linear) { wet_ = finiteOr(linear, 0.0); }

void revbase_f::setdryr(double linear) { dry_ = finiteOr(linear, 0.0); }

void revbase_f::setwidth(double width) { width_ = std::clamp(finiteOr(width, 1.0), -1.0, 1.0); }

void revbase_f::setoutputlpf(double hz) {
  outputLpfHz_ = finiteOr(hz, 0.0);
  updateOutputFilters();
}

void revbase_f::setoutputhpf(double hz) {
  outputHpfHz_ = finiteOr(hz, 0.0);
  updateOutputFilters();
}

double revbase_f::limFs2(double hz) const {
  return std::clamp(finiteOr(hz, 0.0), 0.0, sampleRate_ / 2.0);
}

void revbase_f::updateOutputFilters() {
  const double nyquist = sampleRate_ / 2.0;
  // A cut-off at or above half the rate bypasses the filter, since the design clamps to 0.49 x fs
  // and would still colour the highs. The test is repeated on a rate change: 20000 Hz filters at
  // 48000 Hz but not at 32000 Hz.
  lpfOn_ = outputLpfHz_ < nyquist;
  hpfOn_ = outputHpfHz_ > 0.0;
  for (auto& filter : outputLpf_) filter.setLPF_BW(outputLpfHz_, sampleRate_);
  for (auto& filter : outputHpf_) filter.setHPF_BW(outputHpfHz_, sampleRate_);
}

void revbase_f::setFsFactors() {}

// Runs even if the new value equals the old one, so with muting on, setting the same size again
// also cuts the tail.
void revbase_f::lengthsChanged() {
  setFsFactors();
  if (muteOnChange_) mute();
}

}  // namespace fv3
