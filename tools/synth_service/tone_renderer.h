#pragma once

#include <vector>

namespace cantiva::synth {

inline constexpr int kToneSampleRate = 44100;

// What the tone follows, one value per 5 ms frame.
struct ToneCurves {
  std::vector<float> pitch_hz;  // 0 or less: nothing sung
  std::vector<float> energy;    // 0..1
  std::vector<float> breath;    // 0..1, breathy noise
  std::vector<float> gate;      // 0..1, the note envelopes
};

// A voiced tone (a fundamental and its harmonics) at the given pitch, shaped by energy and gate,
// with a little noise where breath is high: mono samples in -1..1 at kToneSampleRate, as many as
// the frames last. Deterministic.
std::vector<float> RenderTone(const ToneCurves& curves);

}  // namespace cantiva::synth
