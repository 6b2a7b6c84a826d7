// Plate reverb: filtered input into one of three plate models.
#pragma once

#include <array>
#include <vector>

#include "audio/reverb/abstract_dsp.h"
#include "audio/reverb/damped_plate_model.h"
#include "audio/reverb/dsp_parameters.h"
#include "audio/reverb/reverb_routing.h"
#include "strev_f.h"

namespace audio::plate {

// The values index the range table, the preset rows and the store, and run() applies changes in
// this order. Keep the tables in step when adding an entry before kParameterCount.
enum Parameter : unsigned {
  kDryLevel,
  kWetLevel,
  kAlgorithm,
  kWidth,
  kPredelay,
  kDecay,
  kLowCut,
  kHighCut,
  kDamping,
  kParameterCount
};

const std::array<ParameterRange, kParameterCount>& parameterRanges();
const std::array<PresetRow<kParameterCount>, 2>& presets();

class PlateDSP : public AbstractDSP {
 public:
  explicit PlateDSP(double sampleRate);

  void setParameterValue(unsigned index, float value) override;
  float getParameterValue(unsigned index) const { return params_.get(index); }
  void run(const float** inputs, float** outputs, unsigned frames) override;
  void mute() override;
  void InitParams(int row);
  void sampleRateChanged(double rate);
  // Set the filter directly without touching the stored parameter, so getParameterValue() does not
  // show the change, and a later sampleRateChanged() returns to the stored cut-off.
  void setInputHPF(float hz);
  void setInputLPF(float hz);

  // The model that renders: 0 NRev, 1 NRevB, 2 strev.
  int currentAlgorithm() const;

 private:
  void apply(unsigned index, float value);
  void render(const float* inL, const float* inR, float* outL, float* outR, unsigned frames);
  // Non-owning; null when no model has that number.
  fv3::revbase_f* modelOf(int algorithm);

  double sampleRate_;
  DspParameters<kParameterCount> params_;
  float dryLevel_ = 0.0f;
  float wetLevel_ = 0.0f;
  InputFilters inputFilters_;
  NRev nrev_;
  NRevB nrevb_;
  fv3::strev_f strev_;
  // Points at one of the three models above, inside this same object, and is never null: apply()
  // replaces it only with a model that was found.
  fv3::revbase_f* current_;
  std::vector<float> filteredL_, filteredR_, wetL_, wetR_;
};

}  // namespace audio::plate
