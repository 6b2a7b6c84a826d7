#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "audio/reverb/abstract_dsp.h"
#include "audio/reverb/dsp_parameters.h"

namespace cantiva::test {

// One of the three engines, made at a rate with a preset row loaded.
struct EngineKind {
  std::string name;
  std::function<std::unique_ptr<audio::AbstractDSP>(double rate, int row)> make;
  std::span<const audio::ParameterRange> ranges;
};

const std::vector<EngineKind>& EngineKinds();

// Left and right output of `engine` for `input` (played into both channels), rendered in
// blocks of `blockFrames`, followed by silence up to `frames`.
struct StereoSignal {
  std::vector<float> left;
  std::vector<float> right;
};
StereoSignal Render(audio::AbstractDSP& engine, std::span<const float> input, std::size_t frames,
                    unsigned blockFrames = 512);

}  // namespace cantiva::test
