#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "audio/guarded_pointer.h"
#include "audio/sample_range.h"

namespace audio {

// An imported audio file on an audio track: decoded once into a stereo float buffer at the
// engine rate, placed by a real range (where the whole file lies) and a play range (the part that
// sounds), optionally transposed. Decoding and transposition happen on the caller's thread; new
// buffers are built aside and swapped in, so the processing thread only copies samples.
class RawAudioPattern {
 public:
  using Buffer = juce::AudioBuffer<float>;
  using SampleLists = std::vector<std::vector<float>>;
  // Pitches closer together than this are the same pitch.
  static constexpr float kPitchEpsilon = 1.1920929e-7f;

  // Times in seconds from the song start; the real and play starts are rounded up to samples.
  RawAudioPattern(double realStart, double realEnd, double playStart, double playEnd,
                  std::string path, int sampleRate);

  RawAudioPattern(const RawAudioPattern&) = delete;
  RawAudioPattern& operator=(const RawAudioPattern&) = delete;

  std::int64_t id() const { return id_; }
  int sampleRate() const { return sampleRate_.load(std::memory_order_relaxed); }
  int ChannelCount() const { return channels_.load(std::memory_order_relaxed); }
  float pitch() const { return pitch_.load(std::memory_order_relaxed); }

  // With `apply` false nothing changes; the real range never grows past the decoded audio and
  // the play end never passes the real end. Always true.
  bool setRange(double realStart, double realEnd, double playStart, double playEnd, bool apply);
  void setRealRange(double start, double end);
  void setPlayRange(double start, double end);
  // A clip keeps its place: moving has no effect.
  void move(double seconds);
  void getRealRange(double& start, double& end) const;
  void getPlayRange(double& start, double& end) const;
  std::pair<int, int> playRangeSamples() const { return {play_.start(), play_.end()}; }
  std::pair<int, int> realRangeSamples() const { return {real_.start(), real_.end()}; }
  double getRealDuration() const;
  double getPlayDuration() const;

  // Decodes another file into the clip's current extent; false (nothing changes) when it fails.
  bool setSource(const std::string& path);
  // Decodes the file again at `newRate` (and transposes it again) keeping the ranges' times.
  void SampleRateChange(int newRate);
  // Transposes the audio by `semitones`, synchronously.
  void SetPitch(float semitones);
  float GetBPM() const;

  // Copies of the sounding buffer's channels (the right one only for files of two channels or
  // more), with its length and rate.
  SampleLists GetInformation(double& duration, int& sampleRate) const;
  // One sample every 1 ÷ pointsPerSecond seconds from `start`, for at most `duration` seconds.
  SampleLists getWaveform(double start, double duration, int pointsPerSecond) const;

  // Processing thread: copies the clip's samples for song samples [first, last) into
  // `output` at (t − outputStart); frames past the audio are left as they are.
  void copyInto(juce::AudioBuffer<float>& output, int outputStart, int first, int last) const;

 private:
  std::unique_ptr<Buffer> transpose(const Buffer& audio, float semitones) const;
  const GuardedPointer<Buffer>& sounding() const;

  const std::int64_t id_;
  SampleRange play_;
  SampleRange real_;
  std::atomic<int> sampleRate_;
  std::atomic<int> channels_{0};
  std::string path_;
  std::atomic<float> pitch_{0.0f};
  GuardedPointer<Buffer> audio_;
  GuardedPointer<Buffer> shifted_;
  // Serialises the operations that build new buffers.
  mutable std::mutex rebuild_;
};

}  // namespace audio
