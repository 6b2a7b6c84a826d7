#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio {

// One decoded piece of sung audio with its cross-fade windows. Immutable after construction and
// shared between the threads that make it and the processing thread. Positions are samples at
// `sampleRate()` from the real start of the fragment's pattern; a window whose start and end are
// both 0 is absent.
//
// A long song holds minutes of these, so the decoded samples are kept as 16-bit values on a
// power-of-two step chosen for the fragment's own peak: the service's 16-bit audio decoded at
// its own rate is kept exactly, resampled audio within half a step (at most peak / 32767), and
// constant or silent stretches exactly. The encoded bytes are shared with whoever handed them
// over, never copied, so that a rebuild at another rate can decode them again.
class Fragment {
 public:
  // Fragments longer than this fade in and out over this many samples at their edges.
  static constexpr int kEdgeRampFrames = 2048;

  // Decodes `length` encoded bytes to mono at `sampleRate`, exactly trunc(rate × (end − start))
  // samples long. Times are seconds from the pattern's real start. Undecodable bytes give a
  // silent fragment without samples.
  Fragment(const std::uint8_t* bytes, std::size_t length, double start, double end,
           double fadeStart1, double fadeEnd1, double fadeStart2, double fadeEnd2, int sampleRate);
  // The same, keeping a share of `encoded` instead of a copy.
  Fragment(std::shared_ptr<const std::string> encoded, double start, double end, double fadeStart1,
           double fadeEnd1, double fadeStart2, double fadeEnd2, int sampleRate);

  Fragment(const Fragment&) = delete;
  Fragment& operator=(const Fragment&) = delete;

  // The same fragment, with the same id, decoded again at `sampleRate`.
  std::shared_ptr<Fragment> rebuiltAt(int sampleRate) const;

  std::int64_t id() const { return id_; }
  int sampleRate() const { return sampleRate_; }
  int start() const { return start_; }
  int end() const { return end_; }
  int fade_start1() const { return fadeStart1_; }
  int fade_end1() const { return fadeEnd1_; }
  int fade_start2() const { return fadeStart2_; }
  int fade_end2() const { return fadeEnd2_; }
  std::int64_t frames() const { return static_cast<std::int64_t>(pcm_.size()); }
  // The sample at `index` (0 <= index < frames()) with the edge ramps applied; any thread.
  float sample(std::int64_t index) const {
    float value = static_cast<float>(pcm_[static_cast<std::size_t>(index)]) * step_;
    const std::int64_t count = frames();
    if (count > kEdgeRampFrames) {
      if (index < kEdgeRampFrames) value *= static_cast<float>(index) / kEdgeRampFrames;
      if (index >= count - kEdgeRampFrames) {
        value *= static_cast<float>(count - index) / kEdgeRampFrames;
      }
    }
    return value;
  }

  // Seconds as given at construction.
  struct Times {
    double start, end, fadeStart1, fadeEnd1, fadeStart2, fadeEnd2;
  };

 private:
  Fragment(std::int64_t id, std::shared_ptr<const std::string> encoded, const Times& times,
           int sampleRate);
  void decode();
  void store(const float* values, std::size_t count);

  std::int64_t id_;
  std::shared_ptr<const std::string> encoded_;
  Times times_;
  int sampleRate_;
  std::vector<std::int16_t> pcm_;
  float step_ = 1.0f;
  int start_ = 0;
  int end_ = 0;
  int fadeStart1_ = 0;
  int fadeEnd1_ = 0;
  int fadeStart2_ = 0;
  int fadeEnd2_ = 0;
};

}  // namespace audio
