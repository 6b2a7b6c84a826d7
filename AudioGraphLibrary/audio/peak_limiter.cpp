#include "audio/peak_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// The aim undershoots the target a little so that the exponential attack reaches it in time.
constexpr float kAimCorrection = 1.1111112f;
constexpr float kAimLead = -0.1f;
}  // namespace

int PeakLimiter::lookaheadFor(int sampleRate, float attack) {
  const int samples = static_cast<int>(static_cast<float>(sampleRate) * attack / 1000.0f);
  return samples <= 0 ? 1 : samples;
}

float PeakLimiter::releaseCoeffFor(int sampleRate, float release) {
  return static_cast<float>(
      std::pow(0.1, 1.0 / (static_cast<float>(sampleRate) * release / 1000.0f + 1.0)));
}

void PeakLimiter::configure(int sampleRate, float attack) {
  lookahead = lookaheadFor(sampleRate, attack);
  sectionLength = static_cast<int>(std::sqrt(static_cast<float>(lookahead + 1)));
  sectionCount = (lookahead + 1 + sectionLength - 1) / sectionLength;
  attackCoeff = static_cast<float>(std::pow(0.1, 1.0 / (lookahead + 1)));
}

PeakLimiter::PeakLimiter(float attackMs, float releaseMs, float threshold, int channels,
                         int sampleRate)
    : attackMs(attackMs),
      releaseMs(releaseMs),
      attackLimitMs(attackMs),
      threshold(threshold),
      channelCount(channels),
      channelCapacity(channels),
      rate(sampleRate),
      rateCapacity(sampleRate) {
  configure(sampleRate, attackMs);
  releaseCoeff = releaseCoeffFor(sampleRate, releaseMs);
  peakRing.assign(static_cast<std::size_t>(sectionLength * sectionCount), 0.0f);
  sectionPeaks.assign(static_cast<std::size_t>(sectionCount), 0.0f);
  sectionPeakPos.assign(static_cast<std::size_t>(sectionCount), 0);
  delayLine.assign(static_cast<std::size_t>(lookahead * std::max(channels, 0)), 0.0f);
  resetLimiter();
}

PeakLimiter::~PeakLimiter() { destroyLimiter(); }

int PeakLimiter::destroyLimiter() {
  std::vector<float>().swap(peakRing);
  std::vector<float>().swap(sectionPeaks);
  std::vector<float>().swap(delayLine);
  std::vector<int>().swap(sectionPeakPos);
  return 0;
}

int PeakLimiter::resetLimiter() {
  peakWrite = 0;
  sectionIndex = 0;
  delayWrite = 0;
  sectionBase = 0;
  sectionFill = 0;
  gainAim = 1.0f;
  gain = 1.0f;
  restPeak = 0.0f;
  sectionRunPeak = 0.0f;
  restPeakSection = 0;
  const auto clear = [](auto& array, std::size_t count) {
    std::fill_n(array.begin(), std::min(count, array.size()), 0);
  };
  clear(peakRing, static_cast<std::size_t>(sectionLength * sectionCount));
  clear(delayLine, static_cast<std::size_t>(lookahead * channelCapacity));
  clear(sectionPeaks, static_cast<std::size_t>(sectionCount));
  clear(sectionPeakPos, static_cast<std::size_t>(sectionCount));
  return 0;
}

float PeakLimiter::getLimiterMaxGainReduction() const {
  return static_cast<float>(-20.0 * std::log10(gain));
}

int PeakLimiter::setLimiterNChannels(int n) {
  if (n > channelCapacity) return kRefused;
  channelCount = n;
  resetLimiter();
  return 0;
}

int PeakLimiter::setLimiterSampleRate(int r) {
  if (r > rateCapacity || static_cast<int>(static_cast<float>(r) * attackMs / 1000.0f) <= 0) {
    return kRefused;
  }
  configure(r, attackMs);
  releaseCoeff = releaseCoeffFor(r, releaseMs);
  rate = r;
  resetLimiter();
  return 0;
}

int PeakLimiter::setLimiterAttack(float ms) {
  if (ms > attackLimitMs) return kRefused;
  configure(rate, ms);
  attackMs = ms;
  resetLimiter();
  return 0;
}

int PeakLimiter::setLimiterRelease(float ms) {
  releaseCoeff = releaseCoeffFor(rate, ms);
  releaseMs = ms;
  return 0;
}

int PeakLimiter::setLimiterThreshold(float t) {
  threshold = t;
  return 0;
}

int PeakLimiter::applyLimiter(const float** in, float** out, int frames) {
  for (int j = 0; j < channelCount; ++j) {
    if (in[j] != out[j]) std::memmove(out[j], in[j], sizeof(float) * std::max(frames, 0));
  }
  return applyLimiter_I(out, frames);
}

int PeakLimiter::applyLimiter_I(float** buffer, int frames) {
  // Gather each planar frame into a small interleaved frame, limit it, scatter it back.
  constexpr int kMaxFrameChannels = 64;
  float frame[kMaxFrameChannels];
  const int channels = std::min(channelCount, kMaxFrameChannels);
  for (int i = 0; i < frames; ++i) {
    for (int j = 0; j < channels; ++j) frame[j] = buffer[j][i];
    limitFrame(frame, 1);
    for (int j = 0; j < channels; ++j) buffer[j][i] = frame[j];
  }
  return 0;
}

int PeakLimiter::applyLimiter_E(const float* in, float* out, int frames) {
  if (in != out) {
    std::memmove(out, in, sizeof(float) * std::max(frames, 0) * std::max(channelCount, 0));
  }
  return applyLimiter_E_I(out, frames);
}

int PeakLimiter::applyLimiter_E_I(float* buffer, int frames) {
  for (int i = 0; i < frames; ++i)
    limitFrame(buffer + static_cast<std::ptrdiff_t>(i) * channelCount, 1);
  return 0;
}

void PeakLimiter::limitFrame(float* frame, int stride) {
  float framePeak = threshold;
  for (int j = 0; j < channelCount; ++j)
    framePeak = std::max(framePeak, std::fabs(frame[j * stride]));
  const float peak = windowPeak(framePeak);
  const float target = peak > threshold ? threshold / peak : 1.0f;
  if (target < gain) {
    gainAim = std::min(gainAim, (gain * kAimLead + target) * kAimCorrection);
  } else {
    gainAim = target;
  }
  if (gain > gainAim) {
    gain = (gain - gainAim) * attackCoeff + gainAim;
    gain = std::max(gain, target);
  } else {
    gain = (gain - gainAim) * releaseCoeff + gainAim;
  }
  float* delayed = delayLine.data() + static_cast<std::ptrdiff_t>(delayWrite) * channelCapacity;
  for (int j = 0; j < channelCount; ++j) {
    const float out = delayed[j];
    delayed[j] = frame[j * stride];
    frame[j * stride] = std::clamp(out * gain, -threshold, threshold);
  }
  if (++delayWrite >= lookahead) delayWrite = 0;
}

float PeakLimiter::windowPeak(float framePeak) {
  peakRing[peakWrite] = framePeak;
  if (sectionPeakPos[sectionIndex] == peakWrite) {
    // The section's maximum has just been overwritten: find it again.
    sectionRunPeak = peakRing[sectionBase];
    sectionPeakPos[sectionIndex] = sectionBase;
    for (int k = 1; k < sectionLength; ++k) {
      if (peakRing[sectionBase + k] > sectionRunPeak) {
        sectionRunPeak = peakRing[sectionBase + k];
        sectionPeakPos[sectionIndex] = sectionBase + k;
      }
    }
  } else if (framePeak > sectionRunPeak) {
    sectionRunPeak = framePeak;
    sectionPeakPos[sectionIndex] = peakWrite;
  }
  const float peak = std::max(sectionRunPeak, restPeak);
  const bool lastPosition = peakWrite == lookahead;
  ++peakWrite;
  ++sectionFill;
  if (sectionFill >= sectionLength || lastPosition) {
    sectionFill = 0;
    sectionPeaks[sectionIndex] = sectionRunPeak;
    const int next = sectionIndex + 1 < sectionCount ? sectionIndex + 1 : 0;
    sectionRunPeak = sectionPeaks[next];
    sectionPeaks[next] = 0.0f;
    if (restPeakSection == sectionIndex || restPeakSection == next) {
      restPeak = 0.0f;
      for (int s = 0; s < sectionCount; ++s) {
        if (sectionPeaks[s] > restPeak) {
          restPeak = sectionPeaks[s];
          restPeakSection = s;
        }
      }
    } else if (sectionPeaks[sectionIndex] > restPeak) {
      restPeak = sectionPeaks[sectionIndex];
      restPeakSection = sectionIndex;
    }
    sectionIndex = next;
    sectionBase += sectionLength;
  }
  if (lastPosition) {
    peakWrite = 0;
    sectionBase = 0;
  }
  return peak;
}
