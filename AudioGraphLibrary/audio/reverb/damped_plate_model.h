// The plate's two comb-and-all-pass models with an extra first-order low-pass at their
// damping stage, so that the plate's damping shapes their tails too.
#pragma once

#include <algorithm>
#include <array>

#include "iir_1st_f.h"
#include "nrev_f.h"

namespace audio::plate {

template <class Model>
class DampedPlateModel : public Model {
 public:
  DampedPlateModel() { setDampLpf(dampLpf_); }

  // Cut-off of the damping filters in Hz, clamped to [0, half the model's rate].
  void setDampLpf(float hz) {
    dampLpf_ = static_cast<float>(this->limFs2(hz));
    for (auto& filter : dampFilters_) filter.setLPF_BW(dampLpf_, this->getSampleRate());
  }

  void mute() override {
    Model::mute();
    for (auto& filter : dampFilters_) filter.mute();
  }

 protected:
  void setFsFactors() override {
    Model::setFsFactors();
    setDampLpf(dampLpf_);
  }

  void processloop2(long count, float* inputL, float* inputR, float* outputL,
                    float* outputR) override {
    this->renderLoop(count, inputL, inputR, outputL, outputR, [this](int channel, float value) {
      return dampFilters_[static_cast<std::size_t>(channel)].processd1(value);
    });
  }

 private:
  static constexpr float kInitialDampLpf = 20000.0f;
  float dampLpf_ = kInitialDampLpf;
  // Left, then right.
  std::array<fv3::iir_1st_f, 2> dampFilters_;
};

using NRev = DampedPlateModel<fv3::nrev_f>;
using NRevB = DampedPlateModel<fv3::nrevb_f>;

}  // namespace audio::plate
