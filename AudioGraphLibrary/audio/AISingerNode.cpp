/*
 * Fills a track's audio blocks, either from the held MIDI keys or by mixing the patterns that
 * touch the play position. processBlock lets an ahead renderer go first and copies its result when
 * it fits the block; otherwise it calls render itself. Both routes end in render, which cuts the
 * block into chunks and, for patterns, moves the play position on after each one. The processing
 * side reads the lists through play(), while editing methods change them inside edit() and the
 * getters work on shared pointers obtained through read(). prepareToPlay has to come first, since
 * it sizes the ahead buffer and prepares the key voices.
 */
#include "audio/AISingerNode.h"

#include <glog/logging.h>

#include <algorithm>

#include "audio/ahead_renderer.h"
#include "audio/pattern_list_edits.h"
#include "audio/preset_reverb_node.h"

namespace audio {

AISingerNode::AISingerNode() : patternBlock_(kMaxChunkFrames, 0.0f) {}

void AISingerNode::prepareToPlay(double sampleRate, int maximumBlockSize) {
  ProcessorBase::prepareToPlay(sampleRate, maximumBlockSize);
  rescalePositionTo(static_cast<int>(sampleRate));
  // The voices are prepared for at most one chunk because render never asks them for more than
  // kMaxChunkFrames at a time.
  voices_.prepare(sampleRate, std::min(maximumBlockSize, kMaxChunkFrames));
  // This records how many frames the buffer has storage for, which is the limit renderAhead checks
  // before it resizes.
  aheadCapacity_ = std::max(maximumBlockSize, 0);
  aheadBuffer_.setSize(2, aheadCapacity_);
}

void AISingerNode::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) {
  if (ahead_ != nullptr) {
    // The number is read before renderBlock runs, so the comparison below is made against the
    // block this call began with.
    const std::uint64_t block = ahead_->block();
    ahead_->renderBlock(buffer.getNumSamples());
    playedBlock_ = block;
    // The ahead buffer counts only if it was filled for this very block and at this length. If
    // renderAhead returned early, the old number stays in place and the block is rendered here
    // instead.
    if (aheadBlock_ == block && aheadBuffer_.getNumSamples() == buffer.getNumSamples()) {
      for (int channel = 0; channel < buffer.getNumChannels(); ++channel) {
        // The ahead buffer has two channels, so wider outputs repeat them: channel 2 takes channel
        // 0 and channel 3 takes channel 1.
        buffer.copyFrom(channel, 0, aheadBuffer_, channel % 2, 0, buffer.getNumSamples());
      }
      return;
    }
  }
  render(buffer);
}

void AISingerNode::renderAhead(PresetReverbNode& reverb, int frames, std::uint64_t block) {
  if (frames > aheadCapacity_) return;
  // The last argument keeps the storage allocated in prepareToPlay, so changing the length within
  // the capacity allocates nothing on the rendering thread.
  aheadBuffer_.setSize(2, frames, false, false, true);
  render(aheadBuffer_);
  reverb.processAhead(aheadBuffer_);
  // Set last, once the samples have passed through the reverb, because this number is what makes
  // processBlock accept the buffer.
  aheadBlock_ = block;
}

void AISingerNode::render(juce::AudioBuffer<float>& buffer) {
  const int frames = buffer.getNumSamples();
  buffer.clear();
  // Key input does not depend on the transport: this branch neither checks isPlaying nor moves the
  // play position.
  if (mode() == kMidiInputMode) {
    for (int start = 0; start < frames; start += kMaxChunkFrames) {
      voices_.render(buffer, start, std::min(kMaxChunkFrames, frames - start));
    }
    return;
  }
  // The result is dropped on purpose. Calling play() before the transport check gives pending list
  // edits a chance to reach this thread while playback is stopped.
  patterns_.play();
  if (!isPlaying()) {
    return;
  }
  for (int start = 0; start < frames; start += kMaxChunkFrames) {
    renderPatterns(buffer, start, std::min(kMaxChunkFrames, frames - start));
  }
}

void AISingerNode::renderPatterns(juce::AudioBuffer<float>& buffer, int start, int frames) {
  // Read once per chunk so that all patterns render from the same frame; the position moves only
  // after the last of them.
  const int position = getPosition();
  bool rendered = false;
  for (const auto& pattern : patterns_.play()) {
    if (!sounds(*pattern, position, frames)) {
      continue;
    }
    // patternBlock_ holds kMaxChunkFrames samples, so a larger frame count would run past its end.
    // The one block is then added to every channel.
    pattern->RenderAudio(position, frames, patternBlock_.data());
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel) {
      buffer.addFrom(channel, start, patternBlock_.data(), frames);
    }
    rendered = true;
  }
  if (rendered) {
    // The volume is applied once to the sum of the patterns. With nothing rendered, the chunk is
    // still the silence left by clear().
    buffer.applyGain(start, frames, sourceVolume());
  }
  // Time passes even when no pattern sounds, and the next chunk reads its position from here.
  advancePosition(frames);
}

bool AISingerNode::isMuted(std::int64_t id) {
  const auto& muted = mutes_.play();
  return std::find(muted.begin(), muted.end(), id) != muted.end();
}

// Both ends count as touching: for position 1000 and count 256, a pattern starting at 1256 and one
// ending at 1000 both pass. The mute list is searched last, so only patterns in range pay for it.
bool AISingerNode::sounds(const AISingerPattern& pattern, int position, int count) {
  const auto [playStart, playEnd] = pattern.getPlayRange();
  return playStart <= position + count && playEnd >= position && !isMuted(pattern.id());
}

std::vector<int> AISingerNode::GetPlayPattern(int position, int count) {
  std::vector<int> indices;
  const auto& list = patterns_.play();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (sounds(*list[i], position, count)) {
      indices.push_back(static_cast<int>(i));
    }
  }
  return indices;
}

// The returned shared pointer keeps the pattern alive for the caller even if it is removed from
// the list meanwhile; null means the id is unknown.
AISingerNode::PatternPointer AISingerNode::find(std::int64_t id) const {
  return patterns_.read([id](const auto& list) { return FindPatternIn(list, id); });
}

std::shared_ptr<AISingerPattern> AISingerNode::AddPattern(double realStart, double realEnd,
                                                          double playStart, double playEnd) {
  auto pattern =
      std::make_shared<AISingerPattern>(realStart, realEnd, playStart, playEnd, sampleRate());
  patterns_.edit([&](auto& list) {
    list.push_back(pattern);
    // Patterns are ordered by play start. The stable sort puts a new pattern behind those already
    // there with the same start.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
      return a->getPlayRange().first < b->getPlayRange().first;
    });
  });
  return pattern;
}

bool AISingerNode::RemovePattern(std::int64_t id) {
  const bool removed = patterns_.edit([id](auto& list) {
    const auto it =
        std::find_if(list.begin(), list.end(), [id](const auto& p) { return p->id() == id; });
    if (it == list.end()) {
      LOG(INFO) << "Cannot find pattern " << id;
      return false;
    }
    LOG(INFO) << "patternID " << id << ", index " << (it - list.begin());
    std::erase_if(list, [id](const auto& p) { return p->id() == id; });
    return true;
  });
  if (removed) {
    // Also drops the mute entry, so the mute list does not keep an id whose pattern is gone.
    MutePattern(id, false);
  }
  return removed;
}

void AISingerNode::MutePattern(std::int64_t id, bool mute) { SetPatternMuted(mutes_, id, mute); }

void AISingerNode::movePattern(std::int64_t id, double seconds) {
  patterns_.edit([&](auto& list) {
    if (auto pattern = FindPatternIn(list, id)) {
      pattern->move(seconds);
    } else {
      LOG(ERROR) << "Pattern not found " << id;
    }
  });
}

bool AISingerNode::setPatternRange(std::int64_t id, double realStart, double realEnd,
                                   double playStart, double playEnd) {
  return patterns_.edit([&](auto& list) {
    auto pattern = FindPatternIn(list, id);
    if (pattern == nullptr) {
      LOG(ERROR) << "Pattern not found " << id;
      return false;
    }
    pattern->setRange(realStart, realEnd, playStart, playEnd);
    return true;
  });
}

bool AISingerNode::setPatternRealRange(std::int64_t id, double start, double end) {
  return patterns_.edit([&](auto& list) {
    auto pattern = FindPatternIn(list, id);
    if (pattern == nullptr) {
      LOG(INFO) << "Pattern not found " << id;
      return false;
    }
    pattern->setRealRange(start, end);
    return true;
  });
}

bool AISingerNode::setPatternPlayRange(std::int64_t id, double start, double end) {
  return patterns_.edit([&](auto& list) {
    auto pattern = FindPatternIn(list, id);
    if (pattern == nullptr) {
      LOG(INFO) << "Pattern not found " << id;
      return false;
    }
    pattern->setPlayRange(start, end);
    return true;
  });
}

// When the id is unknown, start and end keep the values the caller gave them.
bool AISingerNode::getPatternRealRange(std::int64_t id, double& start, double& end) {
  const auto pattern = find(id);
  if (pattern == nullptr) {
    LOG(INFO) << "Pattern not found " << id;
    return false;
  }
  pattern->getRealRange(start, end);
  return true;
}

bool AISingerNode::getPatternPlayRange(std::int64_t id, double& start, double& end) {
  const auto pattern = find(id);
  if (pattern == nullptr) {
    LOG(INFO) << "Pattern not found " << id;
    return false;
  }
  pattern->getPlayRange(start, end);
  return true;
}

// An unknown id yields 0.0, just as an empty range would; getPatternRealRange tells the two apart
// through its return value.
double AISingerNode::getPatternRealDuration(std::int64_t id) {
  const auto pattern = find(id);
  if (pattern == nullptr) {
    LOG(ERROR) << "Pattern not found " << id;
    return 0.0;
  }
  return pattern->getRealDuration();
}

double AISingerNode::getPatternPlayDuration(std::int64_t id) {
  const auto pattern = find(id);
  if (pattern == nullptr) {
    LOG(ERROR) << "Pattern not found " << id;
    return 0.0;
  }
  return pattern->getPlayDuration();
}

std::int64_t AISingerNode::AddFragment(std::int64_t id, std::shared_ptr<Fragment> fragment) {
  const auto pattern = find(id);
  if (pattern == nullptr) {
    LOG(ERROR) << "Pattern not found " << id;
    return -1;
  }
  return pattern->AddFragment(std::move(fragment));
}

bool AISingerNode::RemoveFragment(std::int64_t id, std::int64_t fragmentId) {
  const auto pattern = find(id);
  if (pattern == nullptr) {
    LOG(ERROR) << "Pattern not found " << id;
    return false;
  }
  return pattern->RemoveFragment(fragmentId);
}

void AISingerNode::RemoveAllFragments(std::int64_t id) {
  // Copies the list of shared pointers so that the fragments are removed outside read(), with each
  // pattern kept alive until the loop ends.
  const auto patterns = patterns_.read([](const auto& list) { return list; });
  for (const auto& pattern : patterns) {
    if (id < 0 || pattern->id() == id) {
      pattern->RemoveAllFragments();
    }
  }
}

void AISingerNode::SetVolumeCurve(std::int64_t id, int index, std::vector<float>&& values) {
  const auto pattern = find(id);
  if (pattern == nullptr) {
    LOG(INFO) << "Pattern not found " << id;
    return;
  }
  pattern->SetVolumeCurve(index, values);
}

void AISingerNode::ClearVolumeCurve(std::int64_t id) {
  const auto pattern = find(id);
  if (pattern == nullptr) {
    LOG(INFO) << "Pattern not found " << id;
    return;
  }
  pattern->ClearVolumeCurve();
}

void AISingerNode::setSourceVolume(float volume) {
  LOG(INFO) << "setSourceVolume"
            << ", volume " << volume;
  // For example, 3.5 is stored as 2.0 and -1 as 0. Relaxed order is enough because no other data
  // depends on this value.
  sourceVolume_.store(std::clamp(volume, 0.0f, kMaxSourceVolume), std::memory_order_relaxed);
}

bool AISingerNode::clear() {
  patterns_.edit([](auto& list) { list.clear(); });
  return true;
}

void AISingerNode::SampleRateChange(int newRate) {
  // A zero or negative rate is ignored, leaving position, node and patterns at their current rate.
  if (newRate <= 0) {
    return;
  }
  rescalePositionTo(newRate);
  setSampleRate(newRate);
  const auto patterns = patterns_.read([](const auto& list) { return list; });
  for (const auto& pattern : patterns) {
    pattern->SampleRateChange(newRate);
  }
}

}  // namespace audio
