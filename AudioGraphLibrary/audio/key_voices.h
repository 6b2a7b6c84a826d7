#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

#include "audio/lock_free_queue.h"

namespace audio {

// Held keys played from a MIDI keyboard: keys with a piano sample play it, the others a tone of
// a sine plus a square wave at the key's pitch; each key has its own envelope. Note requests come
// from any thread and take effect at the next block; only the processing thread touches the
// voices.
class KeyVoices {
 public:
  static constexpr int kKeys = 128;

  KeyVoices();

  // Processing thread (or before playback): prepares the oscillators and sets the envelopes to
  // the device rate.
  void prepare(double sampleRate, int maximumBlockSize);

  // Any thread. Keys outside 0..127 are ignored.
  void noteOn(int key);
  void noteOff(int key);
  void releaseAll();

  // Processing thread: applies the waiting requests, then adds `frames` (at most
  // kMaxChunkFrames) of every sounding key to channels 0 and 1 of `output` from `start`.
  void render(juce::AudioBuffer<float>& output, int start, int frames);

 private:
  struct Request {
    int key = 0;
    bool on = false;
    bool all = false;
  };
  struct Voice {
    juce::dsp::Oscillator<float> tone;
    juce::ADSR envelope;
    int readPosition = 0;
  };

  void applyRequests();
  void renderSample(Voice& voice, int key, juce::AudioBuffer<float>& output, int start, int frames);
  void renderTone(Voice& voice, juce::AudioBuffer<float>& output, int start, int frames);

  std::array<Voice, kKeys> voices_;
  LockFreeQueue<Request> requests_;
  juce::AudioBuffer<float> scratch_;
};

// 440 × 2^((key − 69) ÷ 12).
double KeyFrequency(int key);

}  // namespace audio
