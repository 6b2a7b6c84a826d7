// Hall reverb: early reflections feed a three-band late reverberation.
#pragma once

#include <array>
#include <vector>

#include "audio/reverb/abstract_dsp.h"
#include "audio/reverb/dsp_parameters.h"
#include "audio/reverb/reverb_routing.h"
#include "earlyref_f.h"
#include "zrev2_f.h"

namespace audio::hall {

// The numeric value is the public parameter index and also the position in the range table, the
// preset rows and the store. Inserting an entry shifts all later ones, so the tables and apply()
// must change with it.
enum Parameter : unsigned {
  kDryLevel,
  kEarlyLevel,
  kLateLevel,
  kSize,
  kWidth,
  kPredelay,
  kDiffusion,
  kLowCut,
  kLowCrossover,
  kLowDecayFactor,
  kHighCut,
  kHighCrossover,
  kHighDecayFactor,
  kSpin,
  kWander,
  kDecay,
  kEarlySend,
  kModulation,
  // Stays last: it sizes the tables and the store.
  kParameterCount
};

const std::array<ParameterRange, kParameterCount>& parameterRanges();
const std::array<PresetRow<kParameterCount>, 2>& presets();

class HallDSP : public AbstractDSP {
 public:
  explicit HallDSP(double sampleRate);

  void setParameterValue(unsigned index, float value) override;
  // Returns the requested value, which the models may not have received yet; an index out of range
  // gives 0.
  float getParameterValue(unsigned index) const { return params_.get(index); }
  void run(const float** inputs, float** outputs, unsigned frames) override;
  void mute() override;
  // Loads preset row 0 or 1; applied at the next run.
  void InitParams(int row);
  void sampleRateChanged(double rate);

 private:
  void apply(unsigned index, float value);
  void render(const float* inL, const float* inR, float* outL, float* outR, unsigned frames);

  double sampleRate_;
  DspParameters<kParameterCount> params_;
  float dryLevel_ = 0.0f;
  float earlyLevel_ = 0.0f;
  float earlySend_ = 0.2f;
  float lateLevel_ = 0.0f;
  fv3::earlyref_f early_;
  fv3::zrev2_f late_;
  // Work buffers of kMaxChunkFrames each, sized in the constructor; render() must not be given
  // more frames than that.
  std::vector<float> earlyL_, earlyR_, lateInL_, lateInR_, lateL_, lateR_;
};

}  // namespace audio::hall
