#pragma once

#include <atomic>
#include <tuple>
#include <utility>
#include <vector>

#include "audio/hand_over_list.h"
#include "audio/processor_base.h"

namespace audio {

// Clicks on the beats of the song's tempo and time-signature maps while the transport runs and
// the metronome is on: 1600 Hz on bar starts and signature changes, 800 Hz on the other beats.
// A negative position is the count-in of two bars before the song. Maps are replaced from the
// user-interface thread and taken over by the processing thread at a block that finds them free.
class MetronomeNode : public ProcessorBase {
 public:
  using Tempo = std::pair<double, double>;         // seconds, beats per minute
  using Signature = std::tuple<double, int, int>;  // seconds, numerator, denominator

  static constexpr double kAccentFrequency = 1600.0;
  static constexpr double kBeatFrequency = 800.0;
  static constexpr float kAmplitude = 0.44f;

  explicit MetronomeNode(int sampleRate);

  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
  void reset() override {}

  void set_on() { on_.store(true); }
  void set_off() { on_.store(false); }
  bool is_on() const { return on_.load(); }
  void SetSongTempos(std::vector<Tempo> tempos);
  void SetSongBeats(std::vector<Signature> signatures);
  // Follows a new engine rate: position, click pitch and click envelope.
  void SampleRateChange(int rate);

 private:
  struct Click {
    bool trigger = false;
    bool accent = false;
  };

  Click findClick(const std::vector<Tempo>& tempos, const std::vector<Signature>& signatures,
                  int position, int frames) const;
  void fillSquare(float* samples, int frames);

  std::atomic<float> amplitude_{kAmplitude};
  std::atomic<double> phaseIncrement_{0.0};
  double phase_ = 0.0;
  std::atomic<int> oscillatorRate_;
  juce::ADSR envelope_;
  int envelopeRate_ = 0;  // processing thread
  std::atomic<bool> on_{false};
  HandOverList<Tempo> tempos_;
  HandOverList<Signature> signatures_;
};

}  // namespace audio
