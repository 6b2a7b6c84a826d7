/*
 * Finishes the master block: host link, optional limiting, metering, then the clock. Each of the
 * two channels has its own single-channel limiter, so one side's peak does not lower the other.
 * Requests from outside arrive through atomics that processBlock reads.
 */
#include "audio/peak_limiter_node.h"

#include "audio/engine_events.h"

namespace audio {

PeakLimiterNode::PeakLimiterNode() {
  for (auto& limiter : limiters_) {
    limiter = std::make_unique<PeakLimiter>(kAttackMs, kReleaseMs, kThreshold, 1, sampleRate());
  }
}

PeakLimiterNode::~PeakLimiterNode() = default;

void PeakLimiterNode::prepareToPlay(double sampleRate, int) {
  for (auto& limiter : limiters_) limiter->setLimiterSampleRate(static_cast<int>(sampleRate));
}

void PeakLimiterNode::setDuration(double seconds) {
  setDuration(static_cast<int>(sampleRate() * seconds));
}

double PeakLimiterNode::getCurrentTime() {
  return static_cast<double>(getPosition()) / sampleRate();
}

void PeakLimiterNode::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) {
  // The exchange consumes the request, so one call resets once.
  if (resetPending_.exchange(false, std::memory_order_acq_rel)) {
    for (auto& limiter : limiters_) limiter->resetLimiter();
  }
  // Loaded once, so both hooks of a block reach the same object.
  HostLinkHook* link = hostLink_.load(std::memory_order_acquire);
  if (link != nullptr) link->beforeLimiting(buffer, isPlaying(), getCurrentTime());
  const int frames = buffer.getNumSamples();
  if (limiterOn()) {
    buffer.setNotClear();
    const int channels = std::min(buffer.getNumChannels(), static_cast<int>(limiters_.size()));
    for (int ch = 0; ch < channels; ++ch) {
      float* samples = buffer.getWritePointer(ch);
      limiters_[ch]->applyLimiter_E(samples, samples, frames);
    }
  }
  meter_.addBlock(buffer);
  const LevelMeter::Levels levels = meter_.rms();
  EngineEvents::onRMSCallback(nodeId(), levels.left, levels.right);
  if (isPlaying()) playCallback(frames);
  // Silencing comes last, so the meter and clock still follow the signal that was silenced.
  if (link != nullptr && link->silencesLocalOutput()) buffer.clear();
}

}  // namespace audio
