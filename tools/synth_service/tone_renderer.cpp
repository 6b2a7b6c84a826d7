/*
 * Turns per-frame curves into audio one sample at a time: the sample index gives a fractional
 * frame position, the curves are read there, and a sum of sines plus noise is clamped and stored.
 * The pitch curve alone sets the length, and a shorter curve reads as zero past its end. Phase and
 * noise state run on through the loop, so samples must be made in order.
 */
#include "tone_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "works/bean/time_base.h"

namespace cantiva::synth {
namespace {

constexpr int kFramesPerSecond = kSynthFramesPerSecond;
constexpr int kMaxHarmonics = 12;
constexpr double kHighestPartialHz = 16000.0;
constexpr double kVoiceLevel = 0.6;
constexpr double kBreathLevel = 0.05;

// Past the end, and where a request sent no number, there is nothing to follow.
float At(const std::vector<float>& values, size_t index) {
  return index < values.size() && std::isfinite(values[index]) ? values[index] : 0.0f;
}

// Linear between frame values, so amplitude and pitch change without clicks.
double Interpolate(const std::vector<float>& values, double position) {
  const auto frame = static_cast<size_t>(position);
  const double t = position - static_cast<double>(frame);
  return At(values, frame) * (1 - t) + At(values, frame + 1) * t;
}

// A fixed-seed generator: the same request always gives the same audio.
class Noise {
 public:
  double Next() {
    // The product wraps modulo 2^64 by design. The top 53 bits fill a double exactly, which gives
    // -1 up to but not including 1.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
  }

 private:
  uint64_t state_ = 0x9e3779b97f4a7c15ULL;
};

}  // namespace

std::vector<float> RenderTone(const ToneCurves& curves) {
  const size_t frames = curves.pitch_hz.size();
  // Multiplying before dividing keeps the precision: at 5 ms a frame, 3 frames give 3 * 44100 /
  // 200 = 661 samples, the half dropped.
  const size_t samples = frames * kToneSampleRate / kFramesPerSecond;
  std::vector<float> out(samples, 0.0f);
  double norm = 0;
  // About 3.103 for twelve harmonics, the bound on the sum of sines below, so voice / norm stays
  // within -1..1.
  for (int k = 1; k <= kMaxHarmonics; ++k) norm += 1.0 / k;
  double phase = 0;
  Noise noise;
  for (size_t i = 0; i < samples; ++i) {
    const double position = static_cast<double>(i) * kFramesPerSecond / kToneSampleRate;
    const auto frame = static_cast<size_t>(position);
    const double amplitude =
        Interpolate(curves.energy, position) * Interpolate(curves.gate, position);
    // Blending towards an unsung 0 would make the pitch dive, 220 Hz passing 110 halfway, so the
    // frame's own pitch is held unless both neighbours are sung.
    const double hz = At(curves.pitch_hz, frame) > 0 && At(curves.pitch_hz, frame + 1) > 0
                          ? Interpolate(curves.pitch_hz, position)
                          : At(curves.pitch_hz, frame);
    double sample = kBreathLevel * Interpolate(curves.breath, position) * noise.Next();
    if (hz > 0) {
      // The phase is accumulated, not computed from time, so a changing pitch bends the wave
      // without a jump.
      phase =
          std::fmod(phase + 2.0 * std::numbers::pi * hz / kToneSampleRate, 2.0 * std::numbers::pi);
      // Keeps partials at or below 16 kHz: 2000 Hz gets 8, 440 Hz is capped at 12, and the
      // fundamental always sounds.
      const int partials = std::clamp(static_cast<int>(kHighestPartialHz / hz), 1, kMaxHarmonics);
      double voice = 0;
      for (int k = 1; k <= partials; ++k) voice += std::sin(k * phase) / k;
      sample += kVoiceLevel * amplitude * voice / norm;
    }
    out[i] = static_cast<float>(std::clamp(sample, -1.0, 1.0));
  }
  return out;
}

}  // namespace cantiva::synth
