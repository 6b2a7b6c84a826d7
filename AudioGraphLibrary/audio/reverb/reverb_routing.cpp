/*
 * Holds the signal steps and model set-up that the reverb engines share. The set-up functions make
 * a model deliver only its wet signal, because the engines mix the dry part themselves. The send
 * and mix functions work on caller-owned stereo buffers and keep no state, while InputFilters
 * carries its filter history from one call to the next. Its rate must be set before its cut-offs,
 * which are clamped and computed against it.
 */
#include "audio/reverb/reverb_routing.h"

#include <algorithm>

namespace audio {

namespace {
constexpr double kEarlyWidth = 0.8;
constexpr double kLrDelayMs = 0.3;
constexpr double kCrossAllpassHz = 750.0;
constexpr double kDiffusionAllpassHz = 150.0;
constexpr int kAllpassStages = 4;
constexpr int kReflectionPattern = 1;
}  // namespace

void setUpEarlyReflections(fv3::earlyref_f& early, double sampleRate) {
  early.loadPresetReflection(kReflectionPattern);
  early.setMuteOnChange(false);
  early.setdryr(0);
  // setwet() takes decibels, so 0 is full level, whereas setdryr() takes a ratio, so 0 is silence.
  early.setwet(0);
  // A starting value only: the engines set the width again when they apply their parameters.
  early.setwidth(kEarlyWidth);
  early.setLRDelay(kLrDelayMs);
  early.setLRCrossApFreq(kCrossAllpassHz, kAllpassStages);
  early.setDiffusionApFreq(kDiffusionAllpassHz, kAllpassStages);
  early.setSampleRate(sampleRate);
}

void setUpLateModel(fv3::revbase_f& late, double sampleRate) {
  late.setMuteOnChange(false);
  late.setwet(0);
  late.setdryr(0);
  late.setwidth(1);
  late.setSampleRate(sampleRate);
}

void sendEarlyToLate(float send, const float* const early[2], const float* const input[2],
                     float* const lateIn[2], unsigned frames) {
  for (int ch = 0; ch < 2; ++ch) {
    // The input goes in at full level whatever the send is, so a send of 0 still feeds the late
    // model.
    for (unsigned i = 0; i < frames; ++i) lateIn[ch][i] = early[ch][i] * send + input[ch][i];
  }
}

void mixEarlyLate(const EarlyLateLevels& levels, const float* const input[2],
                  const float* const early[2], const float* const late[2], float* const out[2],
                  unsigned frames) {
  // One pass per term, each a plain vector loop; the sums are formed in the same order as
  // sample by sample.
  for (int ch = 0; ch < 2; ++ch) {
    float* const target = out[ch];
    // Assigns instead of adding, so it must run even at a dry level of 0 to replace the old
    // contents. The output may be the same channel's input, but not an early or late buffer, which
    // are read afterwards.
    for (unsigned i = 0; i < frames; ++i) target[i] = levels.dry * input[ch][i];
    if (levels.early > 0.0f) {
      for (unsigned i = 0; i < frames; ++i) target[i] += levels.early * early[ch][i];
    }
    if (levels.late > 0.0f) {
      for (unsigned i = 0; i < frames; ++i) target[i] += levels.late * late[ch][i];
    }
  }
}

InputFilters::InputFilters() {
  for (auto& filter : lowPass_) filter.mute();
  for (auto& filter : highPass_) filter.mute();
}

float InputFilters::clampCutoff(float hz) const {
  // At a rate of 32000 a cut-off of 20000 becomes 16000.
  return std::clamp(hz, 0.0f, static_cast<float>(rate_ / 2.0));
}

void InputFilters::setHighPass(float hz) {
  for (auto& filter : highPass_) filter.setHPF_BW(clampCutoff(hz), rate_);
}

void InputFilters::setLowPass(float hz) {
  for (auto& filter : lowPass_) filter.setLPF_BW(clampCutoff(hz), rate_);
}

void InputFilters::process(const float* const input[2], float* const output[2], unsigned frames) {
  // Both channels in one loop, so that their recurrences overlap; local copies keep the state
  // out of memory that the output stores could alias.
  std::array<fv3::iir_1st_f, 2> highPass = highPass_;
  std::array<fv3::iir_1st_f, 2> lowPass = lowPass_;
  for (unsigned i = 0; i < frames; ++i) {
    for (int ch = 0; ch < 2; ++ch) {
      output[ch][i] = lowPass[ch].processd1(highPass[ch].processd1(input[ch][i]));
    }
  }
  // Stores the history for the next call; without it each chunk would start from a stale state and
  // break the signal at the seam.
  highPass_ = highPass;
  lowPass_ = lowPass;
}

}  // namespace audio
