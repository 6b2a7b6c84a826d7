#include "fdnrev_f.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fv3 {

namespace {
constexpr double kMaxModDepthMs = 10.0;
constexpr double kMinBandFactor = 0.05;
// Keeps every modulated tap this many samples clear of the write position.
constexpr double kModulationGuard = 2.0;
constexpr double kMaxDiffusion = 0.95;
// Signs with which the two inputs feed, and the two outputs read, the lines.
constexpr std::array<float, fdnrev_f::kLines> kInputSigns{1, 1, -1, 1, 1, -1, -1, -1};
constexpr std::array<float, fdnrev_f::kLines> kLeftSigns{1, -1, 1, -1, 1, 1, -1, -1};
constexpr std::array<float, fdnrev_f::kLines> kRightSigns{1, 1, -1, -1, -1, 1, 1, -1};
// Each input reaches four lines, each output sums eight: these keep the tail near unity.
constexpr float kInputGain = 0.5f;
constexpr float kOutputGain = 0.35355339f;  // 1 / sqrt(8)

template <std::size_t N>
std::array<allpass_f, N> makeAllpasses(long capacity) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<allpass_f, N>{((void)I, allpass_f(capacity))...};
  }
  (std::make_index_sequence<N>{});
}

template <std::size_t N>
std::array<delay_f, N> makeDelays(long capacity) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<delay_f, N>{((void)I, delay_f(capacity))...};
  }
  (std::make_index_sequence<N>{});
}

double longest(std::span<const double> values) {
  return *std::max_element(values.begin(), values.end());
}

long diffuserCapacity(std::span<const double> left, std::span<const double> right,
                      double maxRsFactor) {
  return capacityFor(std::max(longest(left), longest(right)), maxRsFactor);
}

// One stage of the fast Walsh-Hadamard transform: the four butterflies of pairs `half` apart.
// The stride is a template argument so that every index is known when compiling.
template <int Half>
void butterflies(std::array<float, fdnrev_f::kLines>& v) {
  for (int pair = 0; pair < fdnrev_f::kLines / 2; ++pair) {
    const int j = (pair / Half) * 2 * Half + pair % Half;
    const float a = v[j];
    const float b = v[j + Half];
    v[j] = a + b;
    v[j + Half] = a - b;
  }
}

// In-place fast Walsh-Hadamard transform of eight values, scaled to stay orthogonal.
void hadamard8(std::array<float, fdnrev_f::kLines>& v) {
  butterflies<1>(v);
  butterflies<2>(v);
  butterflies<4>(v);
  for (float& x : v) x *= kOutputGain;
}
}  // namespace

fdnrev_f::fdnrev_f(const Layout& layout, double minRsFactor, double maxRsFactor)
    : revbase_f(minRsFactor, maxRsFactor),
      layout_(layout),
      lines_(makeDelays<kLines>(capacityFor(longest(layout.lineMs), maxRsFactor) +
                                capacityFor(kMaxModDepthMs, 1.0))),
      lineAllpasses_(
          makeAllpasses<kLines>(capacityFor(longest(layout.lineAllpassMs), maxRsFactor))),
      inputDiffusers_{makeAllpasses<4>(diffuserCapacity(layout.inputDiffusionMsL,
                                                        layout.inputDiffusionMsR, maxRsFactor)),
                      makeAllpasses<4>(diffuserCapacity(layout.inputDiffusionMsL,
                                                        layout.inputDiffusionMsR, maxRsFactor))},
      outputDiffusers_{makeAllpasses<2>(diffuserCapacity(layout.outputDiffusionMsL,
                                                         layout.outputDiffusionMsR, maxRsFactor)),
                       makeAllpasses<2>(diffuserCapacity(layout.outputDiffusionMsL,
                                                         layout.outputDiffusionMsR, maxRsFactor))},
      rows_(static_cast<std::size_t>(kLines * kRowFrames)),
      sines_{std::vector<float>(kRowFrames), std::vector<float>(kRowFrames)},
      cosines_{std::vector<float>(kRowFrames), std::vector<float>(kRowFrames)},
      lags_(kRowFrames) {
  setdryr(0.0);
  setidiffusion1(0.0);
  setodiffusion1(0.0);
  setapfeedback(lineAllpassFeedback_);
}

void fdnrev_f::setrt60(double seconds) {
  rt60_ = clampRt60(seconds);
  updateGains();
}

void fdnrev_f::setidiffusion1(double coefficient) {
  inputDiffusion_ = std::clamp(std::isfinite(coefficient) ? coefficient : 0.0, 0.0, kMaxDiffusion);
  for (auto& channel : inputDiffusers_) {
    for (auto& section : channel) section.setfeedback(inputDiffusion_);
  }
}

void fdnrev_f::setodiffusion1(double coefficient) {
  outputDiffusion_ = std::clamp(std::isfinite(coefficient) ? coefficient : 0.0, 0.0, kMaxDiffusion);
  for (auto& channel : outputDiffusers_) {
    for (auto& section : channel) section.setfeedback(outputDiffusion_);
  }
}

void fdnrev_f::setapfeedback(double coefficient) {
  lineAllpassFeedback_ =
      std::clamp(std::isfinite(coefficient) ? coefficient : 0.0, -kMaxDiffusion, kMaxDiffusion);
  for (auto& section : lineAllpasses_) section.setfeedback(lineAllpassFeedback_);
}

void fdnrev_f::setLowBand(double hz, double factor) {
  lowHz_ = limFs2(hz);
  lowFactor_ = std::max(std::isfinite(factor) ? factor : 1.0, kMinBandFactor);
  updateGains();
}

void fdnrev_f::setHighBand(double hz, double factor) {
  highHz_ = limFs2(hz);
  highFactor_ = std::clamp(std::isfinite(factor) ? factor : 1.0, kMinBandFactor, 1.0);
  updateGains();
}

void fdnrev_f::setModulation(int group, double rateHz, double depthMs) {
  Modulation& modulation = modulation_[group];
  modulation.rateHz = std::max(std::isfinite(rateHz) ? rateHz : 0.0, 0.0);
  modulation.depthMs = std::clamp(std::isfinite(depthMs) ? depthMs : 0.0, 0.0, kMaxModDepthMs);
  updateModulation(modulation);
}

void fdnrev_f::updateModulation(Modulation& modulation) const {
  const double shortestLine =
      static_cast<double>(*std::min_element(lineLengths_.begin(), lineLengths_.end()));
  const double samples = modulation.depthMs * getSampleRate() / 1000.0;
  modulation.depthSamples =
      std::clamp(samples, 0.0, std::max(0.0, shortestLine / 2.0 - kModulationGuard));
  modulation.lfo.setIncrement(2.0 * std::numbers::pi * modulation.rateHz / getSampleRate());
}

void fdnrev_f::setFsFactors() {
  for (int i = 0; i < kLines; ++i) {
    lines_[i].setsize(lengthOf(layout_.lineMs[i]));
    lineLengths_[i] = lines_[i].getsize();
    lineAllpasses_[i].setsize(lengthOf(layout_.lineAllpassMs[i]));
  }
  for (int s = 0; s < 4; ++s) {
    inputDiffusers_[0][s].setsize(lengthOf(layout_.inputDiffusionMsL[s]));
    inputDiffusers_[1][s].setsize(lengthOf(layout_.inputDiffusionMsR[s]));
  }
  for (int s = 0; s < 2; ++s) {
    outputDiffusers_[0][s].setsize(lengthOf(layout_.outputDiffusionMsL[s]));
    outputDiffusers_[1][s].setsize(lengthOf(layout_.outputDiffusionMsR[s]));
  }
  for (auto& modulation : modulation_) updateModulation(modulation);
  updateGains();
}

void fdnrev_f::updateGains() {
  const double fs = getSampleRate();
  const double lowRt60 = clampRt60(rt60_ * lowFactor_);
  const double highRt60 = clampRt60(rt60_ * highFactor_);
  for (int i = 0; i < kLines; ++i) {
    // A line's loop is its delay plus its all-pass.
    const double loop = static_cast<double>(lineLengths_[i] + lineAllpasses_[i].getsize());
    const double mid = decayGain(loop, rt60_, fs);
    midGains_[i] = static_cast<float>(mid);
    iir_1st_f shelf;
    shelf.setLSF_BW(lowHz_, decayGain(loop, lowRt60, fs) / mid, fs);
    lowShelves_.setLane(static_cast<std::size_t>(i), shelf);
    shelf.setHSF_BW(highHz_, decayGain(loop, highRt60, fs) / mid, fs);
    highShelves_.setLane(static_cast<std::size_t>(i), shelf);
  }
}

void fdnrev_f::mute() {
  revbase_f::mute();
  for (auto& line : lines_) line.mute();
  for (auto& section : lineAllpasses_) section.mute();
  lowShelves_.mute();
  highShelves_.mute();
  for (auto& channel : inputDiffusers_) {
    for (auto& section : channel) section.mute();
  }
  for (auto& channel : outputDiffusers_) {
    for (auto& section : channel) section.mute();
  }
  for (auto& modulation : modulation_) modulation.lfo.reset();
}

long fdnrev_f::independentFrames() const {
  long frames = kRowFrames;
  for (int i = 0; i < kLines; ++i) {
    // Two samples of margin cover the rounding of the modulated lags.
    const double depth = modulation_[i / 4].depthSamples;
    frames = std::min(frames, lineLengths_[i] - static_cast<long>(std::ceil(depth)) - 2);
  }
  return std::max(frames, 1L);
}

// The diffusers outside the loop run over the whole block. The loop runs in stretches no longer
// than its shortest delay: within one, no line reads what the stretch itself writes, so each
// line is read, all-passed and written as a block, the mixing runs as vectors over time, and
// only the absorption filters go sample by sample, the eight lines side by side.
void fdnrev_f::processloop2(long count, float* inputL, float* inputR, float* outputL,
                            float* outputR) {
  for (int s = 0; s < 4; ++s) {
    inputDiffusers_[0][s].processBlock(inputL, count);
    inputDiffusers_[1][s].processBlock(inputR, count);
  }
  for (auto& modulation : modulation_) {
    if (modulation.depthSamples > 0.0) modulation.lfo.beginBlock(count);
  }
  const long stretch = independentFrames();
  for (long done = 0; done < count;) {
    const long frames = std::min(stretch, count - done);
    renderNetwork(inputL + done, inputR + done, outputL + done, outputR + done, frames);
    done += frames;
  }
  for (int s = 0; s < 2; ++s) {
    outputDiffusers_[0][s].processBlock(outputL, count);
    outputDiffusers_[1][s].processBlock(outputR, count);
  }
}

void fdnrev_f::readLines(long frames) {
  for (int g = 0; g < 2; ++g) {
    Modulation& modulation = modulation_[g];
    if (modulation.depthSamples <= 0.0) continue;
    for (long n = 0; n < frames; ++n) {
      sines_[g][n] = static_cast<float>(modulation.lfo.sine() * modulation.depthSamples);
      cosines_[g][n] = static_cast<float>(modulation.lfo.cosine() * modulation.depthSamples);
      modulation.lfo.advance();
    }
  }
  for (int i = 0; i < kLines; ++i) {
    const int group = i / 4;
    float* out = row(i);
    if (modulation_[group].depthSamples > 0.0) {
      // Four phases per group (sine, cosine and their negatives) keep the lines apart.
      const float* wave = (i % 2 == 0 ? sines_ : cosines_)[group].data();
      const float sign = i % 4 < 2 ? 1.0f : -1.0f;
      const auto length = static_cast<float>(lineLengths_[i]);
      for (long n = 0; n < frames; ++n) lags_[n] = length + sign * wave[n];
      lines_[i].tapfracBlock(lags_.data(), frames, out);
    } else {
      lines_[i].tapBlock(lineLengths_[i], frames, out);
    }
    lineAllpasses_[i].processBlock(out, frames);
  }
}

void fdnrev_f::renderNetwork(const float* inputL, const float* inputR, float* outputL,
                             float* outputR, long frames) {
  readLines(frames);
  filterLines(frames);
  mixLines(inputL, inputR, outputL, outputR, frames);
  for (int i = 0; i < kLines; ++i) lines_[i].writeBlock(row(i), frames);
}

// The absorption filters are recursive in time, so they go sample by sample with the eight lines
// side by side as lanes.
void fdnrev_f::filterLines(long frames) {
  // Local copies keep the filters' state out of memory that the row stores could alias.
  iir_1st_bank_f<kLines> low = lowShelves_;
  iir_1st_bank_f<kLines> high = highShelves_;
  float* const rows = rows_.data();
  for (long n = 0; n < frames; ++n) {
    std::array<float, kLines> state;
    for (int i = 0; i < kLines; ++i) state[i] = rows[i * kRowFrames + n] * midGains_[i];
    low.process(state);
    high.process(state);
    for (int i = 0; i < kLines; ++i) rows[i * kRowFrames + n] = state[i];
  }
  lowShelves_ = low;
  highShelves_ = high;
}

// Nothing here is recursive: each sample's outputs and the lines' new inputs depend only on that
// sample's filtered line outputs and input, so the loop runs over time as vectors.
void fdnrev_f::mixLines(const float* inputL, const float* inputR, float* outputL, float* outputR,
                        long frames) {
  // Which input feeds each line, with its sign and gain: even lines hear the left, odd the right.
  std::array<float, kLines> leftFeed{};
  std::array<float, kLines> rightFeed{};
  for (int i = 0; i < kLines; ++i) {
    (i % 2 == 0 ? leftFeed : rightFeed)[i] = kInputSigns[i] * kInputGain;
  }
  float* const rows = rows_.data();
  for (long n = 0; n < frames; ++n) {
    std::array<float, kLines> state;
    for (int i = 0; i < kLines; ++i) state[i] = rows[i * kRowFrames + n];
    float wetL = 0.0f;
    float wetR = 0.0f;
    for (int i = 0; i < kLines; ++i) {
      wetL += kLeftSigns[i] * state[i];
      wetR += kRightSigns[i] * state[i];
    }
    hadamard8(state);
    for (int i = 0; i < kLines; ++i) {
      rows[i * kRowFrames + n] =
          undenormal(state[i] + inputL[n] * leftFeed[i] + inputR[n] * rightFeed[i]);
    }
    outputL[n] = wetL * kOutputGain;
    outputR[n] = wetR * kOutputGain;
  }
}

}  // namespace fv3
