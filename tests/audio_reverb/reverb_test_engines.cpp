/*
 * Gives the tests one way to build and run the three reverb engines. A table pairs each engine's
 * name with a factory and its parameter ranges, and Render() feeds an engine block by block, with
 * the same mono input on both channels.
 */
#include "reverb_test_engines.h"

#include <algorithm>

#include "audio/reverb/hall_dsp.h"
#include "audio/reverb/plate_dsp.h"
#include "audio/reverb/room_dsp.h"

namespace cantiva::test {

namespace {
template <class Engine>
std::unique_ptr<audio::AbstractDSP> Make(double rate, int row) {
  auto engine = std::make_unique<Engine>(rate);
  engine->InitParams(row);
  return engine;
}
}  // namespace

const std::vector<EngineKind>& EngineKinds() {
  // Built once, at the first call. Tests pick engines by position, so the order matters.
  static const std::vector<EngineKind> kinds{
      {"hall", Make<audio::hall::HallDSP>, audio::hall::parameterRanges()},
      {"plate", Make<audio::plate::PlateDSP>, audio::plate::parameterRanges()},
      {"room", Make<audio::room::RoomDSP>, audio::room::parameterRanges()},
  };
  return kinds;
}

StereoSignal Render(audio::AbstractDSP& engine, std::span<const float> input, std::size_t frames,
                    unsigned blockFrames) {
  StereoSignal out{std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
  // Input beyond the requested length is cut off; frames after a shorter input stay 0 and let the
  // tail ring.
  std::copy_n(input.begin(), std::min(input.size(), frames), out.left.begin());
  std::copy_n(input.begin(), std::min(input.size(), frames), out.right.begin());
  for (std::size_t start = 0; start < frames; start += blockFrames) {
    // The last block holds what is left: 10 frames in blocks of 4 run as 4, 4 and 2.
    const auto count = static_cast<unsigned>(std::min<std::size_t>(blockFrames, frames - start));
    float* channels[2] = {out.left.data() + start, out.right.data() + start};
    // The engine reads and writes the same memory, so it must support in-place work.
    const float* inputs[2] = {channels[0], channels[1]};
    engine.run(inputs, channels, count);
  }
  return out;
}

}  // namespace cantiva::test
