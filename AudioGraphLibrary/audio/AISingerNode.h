#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/ai/ai_singer_pattern.h"
#include "audio/hand_over_list.h"
#include "audio/key_voices.h"
#include "audio/processor_base.h"

namespace audio {

// The source node of a singing track: plays the track's sung patterns in step with the
// transport, scaled by the singer's source volume, or, in MIDI-input mode, the keys held on the
// MIDI keyboard. Pattern edits come from any thread and reach the processing thread through a
// hand-over list; the processing thread never waits.
class AheadRenderer;
class PresetReverbNode;

class AISingerNode : public ProcessorBase {
 public:
  static constexpr int kMidiInputMode = 1;
  static constexpr float kMaxSourceVolume = 2.0f;

  AISingerNode();

  void prepareToPlay(double sampleRate, int maximumBlockSize) override;
  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

  std::shared_ptr<AISingerPattern> AddPattern(double realStart, double realEnd, double playStart,
                                              double playEnd);
  bool RemovePattern(std::int64_t id);
  void MutePattern(std::int64_t id, bool mute);
  void movePattern(std::int64_t id, double seconds);
  bool setPatternRange(std::int64_t id, double realStart, double realEnd, double playStart,
                       double playEnd);
  bool setPatternRealRange(std::int64_t id, double start, double end);
  bool setPatternPlayRange(std::int64_t id, double start, double end);
  bool getPatternRealRange(std::int64_t id, double& start, double& end);
  bool getPatternPlayRange(std::int64_t id, double& start, double& end);
  double getPatternRealDuration(std::int64_t id);
  double getPatternPlayDuration(std::int64_t id);
  std::int64_t AddFragment(std::int64_t id, std::shared_ptr<Fragment> fragment);
  bool RemoveFragment(std::int64_t id, std::int64_t fragmentId);
  // A negative id empties every pattern of the node; another id empties that pattern.
  void RemoveAllFragments(std::int64_t id);
  void SetVolumeCurve(std::int64_t id, int index, std::vector<float>&& values);
  void ClearVolumeCurve(std::int64_t id);

  // Stores `volume` limited to [0, 2].
  void setSourceVolume(float volume);
  float sourceVolume() const { return sourceVolume_.load(std::memory_order_relaxed); }
  bool clear();
  void NoteOn(int key) { voices_.noteOn(key); }
  void NoteOff(int key) { voices_.noteOff(key); }
  void ResetMIDIState() { voices_.releaseAll(); }
  void setMode(int mode) { mode_.store(mode, std::memory_order_relaxed); }
  int mode() const { return mode_.load(std::memory_order_relaxed); }
  // Keeps the play position at its time and brings every pattern to `newRate`.
  void SampleRateChange(int newRate);

  // Processing thread: indices into the play list of the unmuted patterns whose play range
  // touches [position, position + count].
  std::vector<int> GetPlayPattern(int position, int count);

  // Lets `renderer` render this node's blocks ahead of the graph (AheadRenderer::add sets it);
  // set before the node plays.
  void setAheadRenderer(AheadRenderer* renderer) { ahead_ = renderer; }
  // The renderer's thread: renders block `block` and runs `reverb` on it, for the graph to take
  // over.
  void renderAhead(PresetReverbNode& reverb, int frames, std::uint64_t block);
  // The last block the graph played this node in (0 before the first).
  std::uint64_t playedBlock() const { return playedBlock_; }

 private:
  using PatternPointer = std::shared_ptr<AISingerPattern>;

  PatternPointer find(std::int64_t id) const;
  void render(juce::AudioBuffer<float>& buffer);
  void renderPatterns(juce::AudioBuffer<float>& buffer, int start, int frames);
  bool isMuted(std::int64_t id);
  bool sounds(const AISingerPattern& pattern, int position, int count);

  HandOverList<PatternPointer> patterns_;
  HandOverList<std::int64_t> mutes_;
  std::atomic<float> sourceVolume_{1.0f};
  std::atomic<int> mode_{0};
  KeyVoices voices_;
  // One pattern's block at a time; the graph's thread or the ahead renderer's, never both.
  std::vector<float> patternBlock_;
  AheadRenderer* ahead_ = nullptr;
  juce::AudioBuffer<float> aheadBuffer_;
  int aheadCapacity_ = 0;
  std::uint64_t aheadBlock_ = 0;
  std::uint64_t playedBlock_ = 0;
};

}  // namespace audio
