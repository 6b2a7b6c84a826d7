// Room reverb: filtered input, early reflections feeding a damped late reverberation with a
// bass boost.
#pragma once

#include <array>
#include <vector>

#include "audio/reverb/abstract_dsp.h"
#include "audio/reverb/dsp_parameters.h"
#include "audio/reverb/reverb_routing.h"
#include "earlyref_f.h"
#include "progenitor2_f.h"

namespace audio::room {

// The enumerators serve as indices, so kParameterCount must stay last: it comes to 17 and sizes
// the range table, each preset row and params_. Inserting a parameter shifts the index of those
// after it.
enum Parameter : unsigned {
  kDryLevel,
  kEarlyLevel,
  kEarlySend,
  kLateLevel,
  kSize,
  kWidth,
  kPredelay,
  kDecay,
  kDiffusion,
  kSpin,
  kWander,
  kHighCut,
  kEarlyDamping,
  kLateDamping,
  kBoost,
  kBoostFrequency,
  kLowCut,
  kParameterCount
};

// Both tables take their width from kParameterCount, so a new parameter needs a range here and a
// value in both preset rows, at the same position as in the enum.
const std::array<ParameterRange, kParameterCount>& parameterRanges();
const std::array<PresetRow<kParameterCount>, 2>& presets();

class RoomDSP : public AbstractDSP {
 public:
  explicit RoomDSP(double sampleRate);

  void setParameterValue(unsigned index, float value) override;
  // Answers from the stored parameters and does not ask early_ or late_.
  float getParameterValue(unsigned index) const { return params_.get(index); }
  void run(const float** inputs, float** outputs, unsigned frames) override;
  void mute() override;
  void InitParams(int row);
  void sampleRateChanged(double rate);
  void setInputHPF(float hz);
  void setInputLPF(float hz);

 private:
  void apply(unsigned index, float value);
  void updateBassBoost();
  void render(const float* inL, const float* inR, float* outL, float* outR, unsigned frames);

  double sampleRate_;
  DspParameters<kParameterCount> params_;
  float dryLevel_ = 0.0f;
  float earlyLevel_ = 0.0f;
  float earlySend_ = 0.2f;
  float lateLevel_ = 0.0f;
  InputFilters inputFilters_;
  fv3::earlyref_f early_;
  fv3::progenitor2_f late_;
  // One left and right pair per stage; as members they can keep their storage from one block to
  // the next.
  std::vector<float> filteredL_, filteredR_, earlyL_, earlyR_, lateInL_, lateInR_, lateL_, lateR_;
};

}  // namespace audio::room
