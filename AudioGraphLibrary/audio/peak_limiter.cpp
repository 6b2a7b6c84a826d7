/*
 * Limits audio one frame at a time, whichever buffer layout the caller uses: every apply method
 * ends in limitFrame. That method asks windowPeak for the largest level in the look-ahead window,
 * steers a smoothed gain towards what the peak needs, and applies it to the delayed samples.
 * configure derives the window and section sizes, and whoever calls it must then reset, because
 * the ring positions belong to the old sizes. Gain and delay line carry over between calls, so
 * consecutive blocks join without a seam.
 */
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
  // 44100 Hz and 20 ms give 882 frames. The minimum of 1 keeps the delay line from having no
  // length.
  const int samples = static_cast<int>(static_cast<float>(sampleRate) * attack / 1000.0f);
  return samples <= 0 ? 1 : samples;
}

float PeakLimiter::releaseCoeffFor(int sampleRate, float release) {
  // Raised to the power of the release frames plus one, this gives 0.1, so the distance to the aim
  // shrinks to a tenth over the release time.
  return static_cast<float>(
      std::pow(0.1, 1.0 / (static_cast<float>(sampleRate) * release / 1000.0f + 1.0)));
}

void PeakLimiter::configure(int sampleRate, float attack) {
  lookahead_ = lookaheadFor(sampleRate, attack);
  sectionLength_ = static_cast<int>(std::sqrt(static_cast<float>(lookahead_ + 1)));
  // Rounds up so that the sections cover all look-ahead + 1 entries. For 882, the length is 29 and
  // the count 31, which is 899 places for 883 entries.
  sectionCount_ = (lookahead_ + 1 + sectionLength_ - 1) / sectionLength_;
  attackCoeff_ = static_cast<float>(std::pow(0.1, 1.0 / (lookahead_ + 1)));
}

// The arguments also become ceilings: later setters refuse more channels, a longer attack or a
// higher rate than given here.
PeakLimiter::PeakLimiter(float attack, float release, float limit, int channels, int sampleRate)
    : attackMs_(attack),
      releaseMs_(release),
      attackLimitMs_(attack),
      threshold_(limit),
      channelCount_(channels),
      channelCapacity_(channels),
      rate_(sampleRate),
      rateCapacity_(sampleRate) {
  // Must come before the assignments below, which take their sizes from it.
  configure(sampleRate, attack);
  releaseCoeff_ = releaseCoeffFor(sampleRate, release);
  peakRing_.assign(static_cast<std::size_t>(sectionLength_ * sectionCount_), 0.0f);
  sectionPeaks_.assign(static_cast<std::size_t>(sectionCount_), 0.0f);
  sectionPeakPos_.assign(static_cast<std::size_t>(sectionCount_), 0);
  delayLine_.assign(static_cast<std::size_t>(lookahead_ * std::max(channels, 0)), 0.0f);
  resetLimiter();
}

PeakLimiter::~PeakLimiter() { destroyLimiter(); }

int PeakLimiter::destroyLimiter() {
  // Swapping with an empty vector gives the memory back, which clear() would not do. No frame may
  // be processed afterwards.
  std::vector<float>().swap(peakRing_);
  std::vector<float>().swap(sectionPeaks_);
  std::vector<float>().swap(delayLine_);
  std::vector<int>().swap(sectionPeakPos_);
  return 0;
}

int PeakLimiter::resetLimiter() {
  peakWrite_ = 0;
  sectionIndex_ = 0;
  delayWrite_ = 0;
  sectionBase_ = 0;
  sectionFill_ = 0;
  gainAim_ = 1.0f;
  gain_ = 1.0f;
  restPeak_ = 0.0f;
  sectionRunPeak_ = 0.0f;
  restPeakSection_ = 0;
  const auto clear = [](auto& array, std::size_t count) {
    // The count is capped at the array's size, so a reset after destroyLimiter writes nothing.
    std::fill_n(array.begin(), std::min(count, array.size()), 0);
  };
  clear(peakRing_, static_cast<std::size_t>(sectionLength_ * sectionCount_));
  clear(delayLine_, static_cast<std::size_t>(lookahead_ * channelCapacity_));
  clear(sectionPeaks_, static_cast<std::size_t>(sectionCount_));
  clear(sectionPeakPos_, static_cast<std::size_t>(sectionCount_));
  return 0;
}

float PeakLimiter::getLimiterMaxGainReduction() const {
  // Reports the gain as it stands after the latest frame: 0.5 gives about 6 dB.
  return static_cast<float>(-20.0 * std::log10(gain_));
}

int PeakLimiter::setLimiterNChannels(int n) {
  if (n > channelCapacity_) return kRefused;
  channelCount_ = n;
  resetLimiter();
  return 0;
}

int PeakLimiter::setLimiterSampleRate(int r) {
  // An attack shorter than one frame at the new rate is refused here, although lookaheadFor would
  // round it up to 1.
  if (r > rateCapacity_ || static_cast<int>(static_cast<float>(r) * attackMs_ / 1000.0f) <= 0) {
    return kRefused;
  }
  configure(r, attackMs_);
  releaseCoeff_ = releaseCoeffFor(r, releaseMs_);
  rate_ = r;
  resetLimiter();
  return 0;
}

int PeakLimiter::setLimiterAttack(float ms) {
  if (ms > attackLimitMs_) return kRefused;
  configure(rate_, ms);
  attackMs_ = ms;
  resetLimiter();
  return 0;
}

int PeakLimiter::setLimiterRelease(float ms) {
  // No buffer size depends on the release, so the signal in flight is kept and no reset is needed.
  releaseCoeff_ = releaseCoeffFor(rate_, ms);
  releaseMs_ = ms;
  return 0;
}

int PeakLimiter::setLimiterThreshold(float t) {
  threshold_ = t;
  return 0;
}

int PeakLimiter::applyLimiter(const float** in, float** out, int frames) {
  for (int j = 0; j < channelCount_; ++j) {
    // memmove allows the two buffers to overlap, and the max keeps a negative frame count from
    // turning into a huge size.
    if (in[j] != out[j]) std::memmove(out[j], in[j], sizeof(float) * std::max(frames, 0));
  }
  return applyLimiter_I(out, frames);
}

int PeakLimiter::applyLimiter_I(float** buffer, int frames) {
  // Gather each planar frame into a small interleaved frame, limit it, scatter it back.
  constexpr int kMaxFrameChannels = 64;
  float frame[kMaxFrameChannels];
  const int channels = std::min(channelCount_, kMaxFrameChannels);
  for (int i = 0; i < frames; ++i) {
    for (int j = 0; j < channels; ++j) frame[j] = buffer[j][i];
    limitFrame(frame);
    for (int j = 0; j < channels; ++j) buffer[j][i] = frame[j];
  }
  return 0;
}

int PeakLimiter::applyLimiter_E(const float* in, float* out, int frames) {
  if (in != out) {
    std::memmove(out, in, sizeof(float) * std::max(frames, 0) * std::max(channelCount_, 0));
  }
  return applyLimiter_E_I(out, frames);
}

int PeakLimiter::applyLimiter_E_I(float* buffer, int frames) {
  for (int i = 0; i < frames; ++i)
    limitFrame(buffer + static_cast<std::ptrdiff_t>(i) * channelCount_);
  return 0;
}

// The incoming frame determines the gain, but the frame that leaves is the one stored lookahead_
// frames earlier, so the gain has time to fall before the peak comes out.
void PeakLimiter::limitFrame(float* frame) {
  // Starting at the threshold makes every quieter frame count as equal, so only overshoots move
  // the gain.
  float framePeak = threshold_;
  for (int j = 0; j < channelCount_; ++j) framePeak = std::max(framePeak, std::fabs(frame[j]));
  const float peak = windowPeak(framePeak);
  const float target = peak > threshold_ ? threshold_ / peak : 1.0f;
  if (target < gain_) {
    // Taking the minimum keeps a smaller later peak from slowing an attack already under way.
    gainAim_ = std::min(gainAim_, (gain_ * kAimLead + target) * kAimCorrection);
  } else {
    gainAim_ = target;
  }
  if (gain_ > gainAim_) {
    gain_ = (gain_ - gainAim_) * attackCoeff_ + gainAim_;
    // The aim lies below the target, so the gain is stopped at the target.
    gain_ = std::max(gain_, target);
  } else {
    gain_ = (gain_ - gainAim_) * releaseCoeff_ + gainAim_;
  }
  float* delayed = delayLine_.data() + static_cast<std::ptrdiff_t>(delayWrite_) * channelCapacity_;
  for (int j = 0; j < channelCount_; ++j) {
    const float out = delayed[j];
    delayed[j] = frame[j];
    // The clamp holds the output within the threshold even where the smoothed gain has not come
    // down far enough.
    frame[j] = std::clamp(out * gain_, -threshold_, threshold_);
  }
  if (++delayWrite_ >= lookahead_) delayWrite_ = 0;
}

// Returns the maximum of the last look-ahead + 1 frames. Only the current section is tracked frame
// by frame; restPeak_ summarises the others.
float PeakLimiter::windowPeak(float framePeak) {
  peakRing_[peakWrite_] = framePeak;
  if (sectionPeakPos_[sectionIndex_] == peakWrite_) {
    // The section's maximum has just been overwritten: find it again.
    sectionRunPeak_ = peakRing_[sectionBase_];
    sectionPeakPos_[sectionIndex_] = sectionBase_;
    // In a partly used last section, the places past lookahead_ are never written and remain zero
    // since the reset, so they cannot win.
    for (int k = 1; k < sectionLength_; ++k) {
      if (peakRing_[sectionBase_ + k] > sectionRunPeak_) {
        sectionRunPeak_ = peakRing_[sectionBase_ + k];
        sectionPeakPos_[sectionIndex_] = sectionBase_ + k;
      }
    }
  } else if (framePeak > sectionRunPeak_) {
    sectionRunPeak_ = framePeak;
    sectionPeakPos_[sectionIndex_] = peakWrite_;
  }
  const float peak = std::max(sectionRunPeak_, restPeak_);
  const bool lastPosition = peakWrite_ == lookahead_;
  ++peakWrite_;
  ++sectionFill_;
  // The last section may be short: with 883 entries in sections of 29 it holds 13, so the end of
  // the ring closes it too.
  if (sectionFill_ >= sectionLength_ || lastPosition) {
    sectionFill_ = 0;
    sectionPeaks_[sectionIndex_] = sectionRunPeak_;
    const int next = sectionIndex_ + 1 < sectionCount_ ? sectionIndex_ + 1 : 0;
    // The next section still holds frames from the previous round, so its stored maximum becomes
    // the running one. Its entry is zeroed to keep restPeak_ to the other sections.
    sectionRunPeak_ = sectionPeaks_[next];
    sectionPeaks_[next] = 0.0f;
    // A full search is needed only if the best of the rest came from one of the two sections that
    // just changed.
    if (restPeakSection_ == sectionIndex_ || restPeakSection_ == next) {
      restPeak_ = 0.0f;
      for (int s = 0; s < sectionCount_; ++s) {
        if (sectionPeaks_[s] > restPeak_) {
          restPeak_ = sectionPeaks_[s];
          restPeakSection_ = s;
        }
      }
    } else if (sectionPeaks_[sectionIndex_] > restPeak_) {
      restPeak_ = sectionPeaks_[sectionIndex_];
      restPeakSection_ = sectionIndex_;
    }
    sectionIndex_ = next;
    sectionBase_ += sectionLength_;
  }
  if (lastPosition) {
    peakWrite_ = 0;
    sectionBase_ = 0;
  }
  return peak;
}
