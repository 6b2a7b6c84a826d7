// Parameter store of a reverb engine: the values asked for (`newParams`) and the values last
// applied (`oldParams`), so that a run applies only what changed.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>

namespace audio {

// Allowed span of a parameter, in its user unit; every engine is stable at both ends.
struct ParameterRange {
  const char* name;
  float min;
  float max;
};

template <std::size_t N>
struct PresetRow {
  const char* name;
  std::array<float, N> values;
};

template <std::size_t N>
class DspParameters {
 public:
  // A change smaller than this is not applied.
  static constexpr float kChangeThreshold = 1.1920929e-7f;

  explicit DspParameters(const std::array<float, N>& initial) : newParams_(initial) {
    oldParams_.fill(-1.0f);
  }

  void set(unsigned index, float value) {
    if (index < N) newParams_[index] = value;
  }
  float get(unsigned index) const { return index < N ? newParams_[index] : 0.0f; }
  void load(const std::array<float, N>& values) { newParams_ = values; }
  const std::array<float, N>& values() const { return newParams_; }

  // Calls apply(index, value) in ascending order for every value that changed since it was
  // last applied, and records it as applied.
  template <class Apply>
  void applyChanged(Apply&& apply) {
    for (unsigned i = 0; i < N; ++i) {
      if (std::fabs(oldParams_[i] - newParams_[i]) >= kChangeThreshold) {
        oldParams_[i] = newParams_[i];
        apply(i, newParams_[i]);
      }
    }
  }

 private:
  std::array<float, N> oldParams_;
  std::array<float, N> newParams_;
};

}  // namespace audio
