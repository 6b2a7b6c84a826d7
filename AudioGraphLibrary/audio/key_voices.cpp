/*
 * Turns note requests into sound for 128 keys, each with its own oscillator, envelope and read
 * position. noteOn, noteOff and releaseAll only push to a queue; render empties it first, then
 * adds each active key through renderSample or renderTone. Both build the key in the one scratch
 * buffer, shape it there and add it to what the output already holds, so keys must be rendered one
 * after another.
 */
#include "audio/key_voices.h"

#include <cmath>

#include "audio/piano_samples.h"
#include "audio/processor_base.h"

namespace audio {

namespace {

constexpr std::size_t kRequestCapacity = 1024;
const juce::ADSR::Parameters kPreparedEnvelope{0.01f, 0.02f, 1.0f, 0.03f};
const juce::ADSR::Parameters kInitialEnvelope{0.1f, 0.1f, 1.0f, 0.1f};

// A sine plus a square wave, peak 0.5.
float ToneWave(float phase) {
  // At a quarter turn both parts are 1, giving 0.25 × 2 = 0.5; at phase 0 the square counts as
  // low, giving −0.25.
  const float sine = std::sin(phase);
  return 0.25f * (sine + (sine > 0.0f ? 1.0f : -1.0f));
}

}  // namespace

// Twelve keys double the frequency: 69 gives 440 Hz, 81 gives 880 and 57 gives 220.
double KeyFrequency(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }

KeyVoices::KeyVoices() : requests_(kRequestCapacity), scratch_(2, kMaxChunkFrames) {
  for (int key = 0; key < kKeys; ++key) {
    Voice& voice = voices_[key];
    voice.tone.initialise(ToneWave);
    // The true sets the pitch at once instead of gliding to it.
    voice.tone.setFrequency(static_cast<float>(KeyFrequency(key)), true);
    voice.envelope.setSampleRate(kDefaultSampleRate);
    voice.envelope.setParameters(kInitialEnvelope);
  }
}

void KeyVoices::prepare(double sampleRate, int maximumBlockSize) {
  const juce::dsp::ProcessSpec spec{sampleRate, static_cast<juce::uint32>(maximumBlockSize), 2};
  for (int key = 0; key < kKeys; ++key) {
    Voice& voice = voices_[key];
    voice.tone.prepare(spec);
    voice.tone.setFrequency(static_cast<float>(KeyFrequency(key)), true);
    // The rate goes first, because setParameters works out the envelope's steps per sample from
    // it.
    voice.envelope.setSampleRate(sampleRate);
    voice.envelope.setParameters(kPreparedEnvelope);
  }
}

void KeyVoices::noteOn(int key) {
  if (key >= 0 && key < kKeys) {
    requests_.push({key, true, false});
  }
}

void KeyVoices::noteOff(int key) {
  if (key >= 0 && key < kKeys) {
    requests_.push({key, false, false});
  }
}

// Goes through the same queue as the notes, so a key struck by a later request keeps sounding.
void KeyVoices::releaseAll() { requests_.push({0, false, true}); }

void KeyVoices::applyRequests() {
  Request request;
  while (requests_.pop(request)) {
    if (request.all) {
      for (Voice& voice : voices_) {
        if (voice.envelope.isActive()) {
          voice.envelope.noteOff();
        }
      }
    } else if (request.on) {
      // Striking a key again plays its sample from the first frame; the oscillator's phase is left
      // as it was.
      voices_[request.key].envelope.noteOn();
      voices_[request.key].readPosition = 0;
    } else if (voices_[request.key].envelope.isActive()) {
      voices_[request.key].envelope.noteOff();
    }
  }
}

void KeyVoices::render(juce::AudioBuffer<float>& output, int start, int frames) {
  applyRequests();
  for (int key = 0; key < kKeys; ++key) {
    Voice& voice = voices_[key];
    if (!voice.envelope.isActive()) {
      continue;
    }
    if (PianoSamples::hasKey(key)) {
      renderSample(voice, key, output, start, frames);
    } else {
      renderTone(voice, output, start, frames);
    }
  }
}

// The last partial block of a sample is not played: a key past its sample's end falls silent
// and its envelope waits there until the key is struck again.
void KeyVoices::renderSample(Voice& voice, int key, juce::AudioBuffer<float>& output, int start,
                             int frames) {
  const PianoSamples::Reader reader(PianoSamples::instance());
  const PianoSamples::Sample* sample = reader.sample(key);
  // The values alternate left and right, two to a frame: at position 1000 a block of 256 frames
  // needs 2 × 1256 = 2512 of them. The sum is made in 64 bits so that it cannot overflow.
  if (sample == nullptr ||
      sample->length() < 2 * (static_cast<std::int64_t>(voice.readPosition) + frames)) {
    return;
  }
  const float* values = sample->values.data() + 2 * static_cast<std::size_t>(voice.readPosition);
  float* left = scratch_.getWritePointer(0);
  float* right = scratch_.getWritePointer(1);
  for (int f = 0; f < frames; ++f) {
    left[f] = values[2 * f];
    right[f] = values[2 * f + 1];
  }
  // The envelope is applied in the scratch, since in the output it would also shape the keys
  // already mixed there.
  voice.envelope.applyEnvelopeToBuffer(scratch_, 0, frames);
  output.addFrom(0, start, scratch_, 0, 0, frames);
  output.addFrom(1, start, scratch_, 1, 0, frames);
  voice.readPosition += frames;
}

void KeyVoices::renderTone(Voice& voice, juce::AudioBuffer<float>& output, int start, int frames) {
  // JUCE's oscillator adds its wave to its input, so what the previous key left here must be
  // cleared first.
  scratch_.clear(0, frames);
  juce::dsp::AudioBlock<float> block(scratch_.getArrayOfWritePointers(), 2,
                                     static_cast<std::size_t>(frames));
  voice.tone.process(juce::dsp::ProcessContextReplacing<float>(block));
  voice.envelope.applyEnvelopeToBuffer(scratch_, 0, frames);
  // Even channels take the scratch's left side and odd ones its right, so a mono output works too.
  for (int channel = 0; channel < output.getNumChannels(); ++channel) {
    output.addFrom(channel, start, scratch_, channel % 2, 0, frames);
  }
}

}  // namespace audio
