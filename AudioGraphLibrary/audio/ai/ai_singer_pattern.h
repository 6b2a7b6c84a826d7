#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "audio/ai/fragment.h"
#include "audio/hand_over_list.h"
#include "audio/sample_range.h"

namespace audio {

// The sung audio of one singing pattern on the engine's timeline: a play range that sounds, a
// real range that positions its fragments and its volume curve (one gain per 10 ms), and the
// fragments themselves. Callers change fragments from any thread; the processing thread renders
// blocks from its own hand-over copy of the list and never waits.
class AISingerPattern {
 public:
  // Volume curve points per second.
  static constexpr int kCurvePointsPerSecond = 100;

  AISingerPattern(double realStart, double realEnd, double playStart, double playEnd,
                  int sampleRate);

  AISingerPattern(const AISingerPattern&) = delete;
  AISingerPattern& operator=(const AISingerPattern&) = delete;

  std::int64_t id() const { return id_; }
  int sampleRate() const { return sampleRate_.load(std::memory_order_relaxed); }

  // Moves the play start to `seconds` and both ranges by the same samples.
  void move(double seconds);
  // With unchanged real and play lengths this is a move by the play-start difference; otherwise
  // the four positions are set in the order real start, real end, play start, play end.
  void setRange(double realStart, double realEnd, double playStart, double playEnd);
  void setRealRange(double start, double end);
  void setPlayRange(double start, double end);
  void getRealRange(double& start, double& end) const;
  void getPlayRange(double& start, double& end) const;
  // In samples.
  std::pair<int, int> getPlayRange() const;
  std::pair<int, int> getRealRangeSamples() const;
  double getRealDuration() const;
  double getPlayDuration() const;

  // Inserts the fragment before the first one that starts later and returns its id; a fragment
  // made at another rate is decoded again at the pattern's rate.
  std::int64_t AddFragment(std::shared_ptr<Fragment> fragment);
  bool RemoveFragment(std::int64_t id);
  void RemoveAllFragments();
  std::size_t fragmentCount() const;

  // Writes `values` into the curve from point `index` on.
  void SetVolumeCurve(int index, const std::vector<float>& values);
  void ClearVolumeCurve();
  std::size_t volumeCurveSize() const { return curveSize_; }
  float volumeCurvePoint(std::size_t index) const;

  // Keeps the ranges at their times and decodes every fragment again at `newRate`.
  void SampleRateChange(int newRate);

  // Processing thread: writes into `out` the block of `count` samples (at most kMaxChunkFrames)
  // starting at song sample `position`, the same in both channels. The caller lends the buffer:
  // a song has thousands of patterns, and one buffer per track serves them all.
  void RenderAudio(int position, int count, float* out);
  // The mono mix of the fragments for `count` samples from `offset` samples after the real start.
  void RenderMono(float* out, int offset, int count);
  // Indices of the play-list fragments that have a sample in [offset, offset + count).
  std::vector<int> GetPlayFragments(int offset, int count);

 private:
  void applyVolumeCurve(float* samples, int position, int count) const;

  const std::int64_t id_;
  SampleRange play_;
  SampleRange real_;
  std::atomic<int> sampleRate_;
  HandOverList<std::shared_ptr<Fragment>> fragments_;
  std::size_t curveSize_;
  std::unique_ptr<std::atomic<float>[]> curve_;
};

}  // namespace audio
