/*
 * Holds the state that graph nodes share: play position, playing flag, ids and rate, each in a
 * separate atomic, so a reader may see one change before another. The position is a sample count
 * and gives a time only together with the rate it is counted at, which rescalePositionTo keeps in
 * positionRate_.
 */
#include "audio/processor_base.h"

#include "audio/realtime_log.h"
#include "audio/sample_range.h"

namespace audio {

juce::AudioProcessor::BusesProperties ProcessorBase::StereoInAndOut() {
  return BusesProperties()
      .withInput("Input", juce::AudioChannelSet::stereo(), true)
      .withOutput("Output", juce::AudioChannelSet::stereo(), true);
}

ProcessorBase::ProcessorBase() : ProcessorBase(StereoInAndOut()) {}

ProcessorBase::ProcessorBase(const BusesProperties& buses) : juce::AudioProcessor(buses) {
  // Built here, off the processing threads, so that logging there never constructs it.
  RealtimeLog::instance();
}

ProcessorBase::~ProcessorBase() = default;

// Sets the rate alone; the position keeps its count until rescalePositionTo runs.
void ProcessorBase::prepareToPlay(double sampleRate, int) {
  sampleRate_.store(static_cast<int>(sampleRate), std::memory_order_relaxed);
}

// At 44100 Hz, 1.5 seconds becomes sample 66150.
void ProcessorBase::seek(double seconds) {
  position_.store(static_cast<int>(sampleRate_.load(std::memory_order_relaxed) * seconds),
                  std::memory_order_relaxed);
}

int ProcessorBase::getPosition() { return position_.load(std::memory_order_relaxed); }

void ProcessorBase::setPosition(int samples) {
  position_.store(samples, std::memory_order_relaxed);
}

void ProcessorBase::start() { playing_.store(true, std::memory_order_relaxed); }

void ProcessorBase::stop() { playing_.store(false, std::memory_order_relaxed); }

void ProcessorBase::setNodeId(int id) { nodeId_.store(id, std::memory_order_relaxed); }

void ProcessorBase::setTrackId(int id) { trackId_.store(id, std::memory_order_relaxed); }

void ProcessorBase::setSampleRate(int rate) { sampleRate_.store(rate, std::memory_order_relaxed); }

void ProcessorBase::adoptRate(int rate) {
  setSampleRate(rate);
  rescalePositionTo(rate);
}

void ProcessorBase::rescalePositionTo(int rate) {
  // Swapping the rate in first makes a second call with the same rate find it equal and do
  // nothing, so a change from 44100 to 48000 rescales once.
  const int counted = positionRate_.exchange(rate);
  if (counted != rate) {
    setPosition(RescalePosition(getPosition(), counted, rate));
  }
}

}  // namespace audio
