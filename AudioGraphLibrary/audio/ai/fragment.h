#pragma once

#include <cstdint>
#include <cstring>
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
// over, never copied, so that a rebuild at another rate can decode them again; when they are a
// mono 16-bit WAV file at the fragment's rate, their samples are played where they lie, and the
// fragment keeps no samples of its own.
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

  // `encoded`, the audio of a fragment `seconds` long, as a mono 16-bit WAV file at `sampleRate`,
  // for the holder of the encoded audio to keep in its place: a fragment made from it at that
  // rate plays it in place, so the audio is held once. Its samples are those a fragment decoded
  // from `encoded` at that rate keeps, exactly for a peak from half of full scale up and for
  // silence, within half a 16-bit step below; they are written as they are decoded, so no decoded
  // copy of the audio is held whole meanwhile. Empty when `encoded` plays in place already, when
  // the samples reach beyond full scale, or when it does not decode.
  static std::string PlayableInPlace(const std::string& encoded, double seconds, int sampleRate);

  std::int64_t id() const { return id_; }
  int sampleRate() const { return sampleRate_; }
  int start() const { return start_; }
  int end() const { return end_; }
  int fade_start1() const { return fadeStart1_; }
  int fade_end1() const { return fadeEnd1_; }
  int fade_start2() const { return fadeStart2_; }
  int fade_end2() const { return fadeEnd2_; }
  std::int64_t frames() const { return frames_; }
  // The sample at `index` (0 <= index < frames()) with the edge ramps applied; any thread.
  float sample(std::int64_t index) const {
    std::int16_t level = 0;
    std::memcpy(&level, samples_ + index * static_cast<std::int64_t>(sizeof level), sizeof level);
    float value = static_cast<float>(level) * step_;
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

  std::int64_t id_;
  std::shared_ptr<const std::string> encoded_;
  Times times_;
  int sampleRate_;
  // Empty while the samples are played in place from `encoded_`.
  std::vector<std::int16_t> pcm_;
  // The little-endian 16-bit samples played: those of `pcm_` or those in `encoded_`.
  const char* samples_ = nullptr;
  std::int64_t frames_ = 0;
  float step_ = 1.0f;
  int start_ = 0;
  int end_ = 0;
  int fadeStart1_ = 0;
  int fadeEnd1_ = 0;
  int fadeStart2_ = 0;
  int fadeEnd2_ = 0;
};

}  // namespace audio
