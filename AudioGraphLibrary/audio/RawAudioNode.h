#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio/raw_audio_pattern.h"
#include "audio/hand_over_list.h"
#include "audio/processor_base.h"

namespace audio {

// The source node of an audio track: copies the sounding part of each of its clips into the
// block while the transport plays. A later clip in the list (sorted by play start) overwrites an
// earlier one where they overlap. Clip edits reach the processing thread through hand-over lists.
class RawAudioNode : public ProcessorBase {
 public:
  using SampleLists = RawAudioPattern::SampleLists;

  void prepareToPlay(double sampleRate, int maximumBlockSize) override;
  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

  // Decodes the file on the calling thread, then adds the clip.
  std::shared_ptr<RawAudioPattern> addPattern(double realStart, double realEnd, double playStart,
                                              double playEnd, const std::string& path);
  bool removePattern(std::int64_t id);
  void MutePattern(std::int64_t id, bool mute);
  void SetPitch(std::int64_t id, float semitones);
  float GetBPM(std::int64_t id);
  void movePattern(std::int64_t id, double seconds);
  bool setPatternRange(std::int64_t id, double realStart, double realEnd, double playStart,
                       double playEnd, bool apply);
  bool setPatternRealRange(std::int64_t id, double start, double end);
  bool setPatternPlayRange(std::int64_t id, double start, double end);
  bool getPatternRealRange(std::int64_t id, double& start, double& end);
  bool getPatternPlayRange(std::int64_t id, double& start, double& end);
  bool setPatternSource(std::int64_t id, const std::string& path);
  double getPatternRealDuration(std::int64_t id);
  double getPatternPlayDuration(std::int64_t id);
  SampleLists getPatternWaveform(std::int64_t id, double start, double duration,
                                 int pointsPerSecond);
  SampleLists GetAudioInformation(std::int64_t id, double& duration, int& sampleRate);
  // Keeps the play position at its time and decodes every clip again at `newRate`.
  void SampleRateChange(int newRate);

 private:
  using ClipPointer = std::shared_ptr<RawAudioPattern>;

  ClipPointer find(std::int64_t id) const;
  // The clip with `id`, logging "Pattern <id> not found" when there is none.
  ClipPointer findOrLog(std::int64_t id) const;
  // Runs `change` on the clip under the edit lock and publishes; false when there is no clip.
  template <typename Change>
  bool changeUnderLock(std::int64_t id, Change&& change);

  HandOverList<ClipPointer> clips_;
  HandOverList<std::int64_t> mutes_;
};

}  // namespace audio
