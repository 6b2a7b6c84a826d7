#pragma once

#include <array>
#include <vector>

#include "audio/key_voices.h"
#include "audio/lock_free_queue.h"
#include "audio/processor_base.h"

namespace audio {

// Sounds piano keys: short auditions (half a sample, fading linearly to silence) when the user
// clicks a key or a note, and held notes from MIDI keyboard input. The samples are the
// process-wide PianoSamples; requests from any thread take effect at the next block.
class PianoNode : public ProcessorBase {
 public:
  explicit PianoNode(int sampleRate);

  void prepareToPlay(double sampleRate, int maximumBlockSize) override;
  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
  void reset() override {}

  // Decodes the sample of `key` (24 to 95); false for other keys and for undecodable bytes.
  bool LoadPitch(std::vector<unsigned char> bytes, int key);
  // Starts an audition of `key` unless it is the key auditioned last and still sounding.
  void PlayPitch(int key);
  void Tap(int key, bool on);
  void NoteOn(int key) { voices_.noteOn(key); }
  void NoteOff(int key) { voices_.noteOff(key); }
  void ResetMIDIState() { voices_.releaseAll(); }
  // Decodes the samples again at the new engine rate.
  void SampleRateChange(int rate);

 private:
  enum class RequestKind { kPlayPitch, kTap };
  struct Request {
    RequestKind kind = RequestKind::kPlayPitch;
    int key = 0;
    bool on = false;
  };
  struct Audition {
    bool playing = false;
    int position = 0;
  };

  void applyRequests();
  void renderAuditions(juce::AudioBuffer<float>& buffer, int start, int frames);

  KeyVoices voices_;
  LockFreeQueue<Request> requests_;
  // Processing thread only.
  std::array<Audition, KeyVoices::kKeys> auditions_{};
  int lastKey_ = -1;
};

}  // namespace audio
