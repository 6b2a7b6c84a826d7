#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "media/codec/decode_sink.h"

namespace audio {

// A clip's stereo float buffer as the sink of a full read in planar float: the converter writes
// straight into the channels the clip plays from, so each sample is written once, into memory
// advised for huge pages (media/memory/huge_pages.h) and nowhere else first. Faulting in those
// fresh pages costs the kernel more than the decoding itself, so a few helper threads fault in
// the pages ahead of the converter, a window at a time. What the buffer
// holds follows the source's channel count: one channel sounds in both, two stay as they are,
// and any other count is read for its length only and sounds silent.
class ClipDecodeTarget final : public media::DecodeSink {
 public:
  using Buffer = juce::AudioBuffer<float>;

  // A buffer of `frames` frames that holds at most the first `count` frames decoded.
  static ClipDecodeTarget Fixed(int sourceChannels, int frames, int count);
  // A buffer of the frames decoded and one silent frame after them. It is first sized for
  // `expected` frames (the container's account, 0 when it gives none) and grows past that;
  // decoding more than `limit` frames overflows.
  static ClipDecodeTarget Growing(int sourceChannels, std::int64_t expected, int limit);

  ClipDecodeTarget(ClipDecodeTarget&&) noexcept = default;
  ClipDecodeTarget& operator=(ClipDecodeTarget&&) = delete;
  ClipDecodeTarget(const ClipDecodeTarget&) = delete;
  ClipDecodeTarget& operator=(const ClipDecodeTarget&) = delete;

  int offer(int frames) override;
  std::uint8_t** planes() override;
  bool take(int frames) override;
  bool full() const override;

  int written() const { return written_; }
  // True when more audio arrived than a growing buffer may hold, or memory for it ran out.
  bool overflowed() const { return overflowed_; }
  // Hands the buffer over: the frames decoded (a mono source's in both channels), silence after
  // them. Null when memory for it could not be had.
  std::unique_ptr<Buffer> release();

 private:
  ClipDecodeTarget(int sourceChannels, bool fixed, int frames, int limit);
  // Whether the source's channels are kept (one or two of them).
  bool keeps() const { return sourceChannels_ == 1 || sourceChannels_ == 2; }
  // Makes room for `frames` frames after those written; false when memory ran out.
  bool reserve(int frames);
  // Replaces the buffer by one of `frames` frames holding what was written.
  bool reallocate(int frames);
  // Faults in the kept channels' fresh pages up to frame `end` and a little past it, on the
  // decoding thread and a few helpers at once, before the converter writes there.
  void populateAhead(int end);

  const int sourceChannels_;
  const bool fixed_;
  // A fixed buffer's length and the frames it takes, or a growing one's limit.
  const int frames_;
  const int limit_;
  std::unique_ptr<Buffer> buffer_;
  int written_ = 0;
  // Frames of the buffer whose pages are faulted in.
  int populated_ = 0;
  bool overflowed_ = false;
  std::vector<std::uint8_t*> planes_;
  // Where the planes of a source read for its length only are written, a few frames at a time.
  std::vector<float> discarded_;
};

}  // namespace audio
