/*
 * Folds a multichannel buffer to stereo in place, adding every channel from 2 up onto channel 0 or
 * 1.
 */
#include "audio/mixer.h"

namespace audio {

Mixer::Mixer()
    : ProcessorBase(BusesProperties()
                        .withInput("Input", juce::AudioChannelSet::discreteChannels(kInputs), true)
                        .withOutput("Output", juce::AudioChannelSet::stereo(), true)) {}

void Mixer::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) {
  // JUCE skips adding from a buffer flagged as clear.
  buffer.setNotClear();
  const int frames = buffer.getNumSamples();
  for (int channel = 2; channel < buffer.getNumChannels(); ++channel) {
    // The lowest bit picks the side: channel 7 goes to 1.
    buffer.addFrom(channel & 1, 0, buffer, channel, 0, frames);
  }
}

}  // namespace audio
