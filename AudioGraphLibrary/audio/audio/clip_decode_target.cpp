#include "audio/audio/clip_decode_target.h"

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>
#include <new>

#include "audio/audio_properties.h"
#include "audio/render_workers.h"
#include "media/memory/huge_pages.h"
#include "media/memory/populate_pages.h"

namespace audio {

namespace {

// A growing buffer's first length when the container gives none: one second at the rate every
// node starts with.
constexpr int kFirstFrames = kDefaultSampleRate;
// Room past the container's account: for a compressed stream it is an estimate, and a little
// room spares the copy that growing past it takes.
constexpr std::int64_t kExpectedMarginDivisor = 16;
// The silent frame after a growing buffer's audio.
constexpr int kSilentTail = 1;
// Frames a source read for its length only is written in at a time.
constexpr int kDiscardedFrames = 4096;

// Frames of each kept channel faulted in ahead of the converter at a time: a few huge pages, so
// that memory still follows the audio decoded.
constexpr int kPopulatedFrames = 1 << 20;
// What one helper faults in at a time: one huge page.
constexpr std::size_t kPopulatedPieceBytes = std::size_t{2} << 20;

std::uint8_t* bytesOf(float* samples) { return reinterpret_cast<std::uint8_t*>(samples); }

// Threads that share the faulting of clips' fresh pages with the decoding thread: render
// workers of their own, since the playback's belong to the audio thread. One decode at a time
// has them; another one meanwhile faults its pages alone.
struct PopulationHelpers {
  std::mutex mutex;
  RenderWorkers workers{RenderWorkers::HelpersForThisMachine()};
};

PopulationHelpers& populationHelpers() {
  static PopulationHelpers helpers;
  return helpers;
}

}  // namespace

ClipDecodeTarget ClipDecodeTarget::Fixed(int sourceChannels, int frames, int count) {
  return ClipDecodeTarget(sourceChannels, true, std::max(frames, 0),
                          std::clamp(count, 0, std::max(frames, 0)));
}

ClipDecodeTarget ClipDecodeTarget::Growing(int sourceChannels, std::int64_t expected, int limit) {
  const std::int64_t first =
      expected > 0 ? expected + expected / kExpectedMarginDivisor : kFirstFrames;
  return ClipDecodeTarget(sourceChannels, false,
                          static_cast<int>(std::clamp<std::int64_t>(first, 0, limit)), limit);
}

ClipDecodeTarget::ClipDecodeTarget(int sourceChannels, bool fixed, int frames, int limit)
    : sourceChannels_(std::max(sourceChannels, 0)),
      fixed_(fixed),
      frames_(frames),
      limit_(limit),
      planes_(static_cast<std::size_t>(sourceChannels_)) {
  if (!keeps()) {
    discarded_.resize(planes_.size() * kDiscardedFrames);
    for (std::size_t plane = 0; plane < planes_.size(); ++plane) {
      planes_[plane] = bytesOf(discarded_.data() + plane * kDiscardedFrames);
    }
    return;
  }
  // A container's account too large for memory is only an estimate: growing from one second
  // still decodes what the file holds.
  overflowed_ = !reallocate(fixed_ ? frames_ : frames_ + kSilentTail) &&
                (fixed_ || !reallocate(std::min(kFirstFrames, limit_) + kSilentTail));
}

bool ClipDecodeTarget::reallocate(int frames) {
  try {
    auto next = std::make_unique<Buffer>(2, frames);
    // Advised before anything is written, so the pages are faulted in huge pages.
    media::AdviseHugePages(next->getWritePointer(0),
                           sizeof(float) * 2 * static_cast<size_t>(frames));
    if (buffer_ != nullptr) {
      for (int channel = 0; channel < std::min(sourceChannels_, 2); ++channel) {
        std::copy_n(buffer_->getReadPointer(channel), written_, next->getWritePointer(channel));
      }
    }
    buffer_ = std::move(next);
    // The copy wrote the frames decoded so far.
    populated_ = written_;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool ClipDecodeTarget::reserve(int frames) {
  const std::int64_t needed = std::int64_t{written_} + frames + kSilentTail;
  const int capacity = buffer_->getNumSamples();
  if (needed <= capacity) return true;
  // Doubling copies, in all, at most as much audio as the buffer ends up holding; the limit
  // (plus the offered frames) bounds it.
  const std::int64_t grown =
      std::max(needed, std::min(std::int64_t{capacity} * 2, std::int64_t{limit_} + kSilentTail));
  return grown <= std::numeric_limits<int>::max() && reallocate(static_cast<int>(grown));
}

void ClipDecodeTarget::populateAhead(int end) {
  if (end <= populated_) return;
  const int stop = std::min(buffer_->getNumSamples(), std::max(end, populated_ + kPopulatedFrames));
  const int kept = std::min(sourceChannels_, 2);
  std::array<std::uint8_t*, 2> starts{};
  for (int channel = 0; channel < kept; ++channel) {
    starts[channel] = bytesOf(buffer_->getWritePointer(channel) + populated_);
  }
  const std::size_t bytes = sizeof(float) * static_cast<std::size_t>(stop - populated_);
  const std::size_t pieces = (bytes + kPopulatedPieceBytes - 1) / kPopulatedPieceBytes;
  auto populate = [&](std::size_t job) {
    const std::size_t offset = job / kept * kPopulatedPieceBytes;
    media::PopulatePages(starts[job % kept] + offset,
                         std::min(kPopulatedPieceBytes, bytes - offset));
  };
  auto& helpers = populationHelpers();
  const std::unique_lock lock(helpers.mutex, std::try_to_lock);
  const std::size_t jobs = pieces * static_cast<std::size_t>(kept);
  if (lock.owns_lock()) {
    helpers.workers.forEachIndex(jobs, populate);
  } else {
    for (std::size_t job = 0; job < jobs; ++job) populate(job);
  }
  populated_ = stop;
}

int ClipDecodeTarget::offer(int frames) {
  if (frames <= 0 || overflowed_) return 0;
  int room = fixed_ ? std::min(frames, limit_ - written_) : frames;
  if (!keeps()) return std::min(room, kDiscardedFrames);
  if (!fixed_ && !reserve(room)) {
    overflowed_ = true;
    room = buffer_->getNumSamples() - kSilentTail - written_;
  }
  populateAhead(written_ + room);
  for (std::size_t channel = 0; channel < planes_.size(); ++channel) {
    planes_[channel] = bytesOf(buffer_->getWritePointer(static_cast<int>(channel)) + written_);
  }
  return room;
}

std::uint8_t** ClipDecodeTarget::planes() { return planes_.data(); }

bool ClipDecodeTarget::take(int frames) {
  written_ += frames;
  if (!fixed_ && written_ > limit_) {
    written_ = limit_;
    overflowed_ = true;
  }
  return !overflowed_;
}

bool ClipDecodeTarget::full() const { return fixed_ && written_ >= limit_; }

std::unique_ptr<ClipDecodeTarget::Buffer> ClipDecodeTarget::release() {
  const int length = fixed_ ? frames_ : written_ + kSilentTail;
  if (!keeps()) {
    try {
      auto silent = std::make_unique<Buffer>(2, length);
      silent->clear();
      return silent;
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  if (buffer_ == nullptr) return nullptr;
  // A container that claimed far more audio than it held leaves no large unused block behind.
  if (buffer_->getNumSamples() > 2 * length && !reallocate(length)) return nullptr;
  buffer_->setSize(2, length, true, false, true);
  if (sourceChannels_ == 1) {
    std::copy_n(buffer_->getReadPointer(0), written_, buffer_->getWritePointer(1));
  }
  buffer_->clear(written_, length - written_);
  return std::move(buffer_);
}

}  // namespace audio
