/*
 * Plays and edits a track's audio clips, which sit in one hand-over list beside a second list of
 * muted ids. The processing thread takes both lists each block and copies in the part of each
 * unmuted clip that falls inside it. Editing calls look a clip up by id. Some change it inside the
 * list's edit step, others work on the shared clip directly through its pointer. Times arrive in
 * seconds, while block rendering works in samples at the node's rate.
 */
#include "audio/RawAudioNode.h"

#include <glog/logging.h>

#include <algorithm>

#include "audio/pattern_list_edits.h"

namespace audio {

void RawAudioNode::prepareToPlay(double sampleRate, int maximumBlockSize) {
  ProcessorBase::prepareToPlay(sampleRate, maximumBlockSize);
  rescalePositionTo(static_cast<int>(sampleRate));
  LOG(INFO) << "prepareToPlay"
            << ", sample rate " << sampleRate;
}

void RawAudioNode::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) {
  // Both lists are taken before the transport check, so the processing thread also fetches them in
  // blocks where nothing plays.
  const auto& clips = clips_.play();
  const auto& muted = mutes_.play();
  buffer.clear();
  if (!isPlaying()) {
    return;
  }
  const int frames = buffer.getNumSamples();
  const int position = getPosition();
  const int end = position + frames;
  for (const auto& clip : clips) {
    // With position 1000 and 512 frames the block ends at 1512, so a clip playing 1200 to 5000
    // supplies samples 1200 to 1512. A clip that starts exactly at 1512 passes the test below, but
    // its range comes out empty.
    const auto [playStart, playEnd] = clip->playRangeSamples();
    if (playStart > end || playEnd < position ||
        std::find(muted.begin(), muted.end(), clip->id()) != muted.end()) {
      continue;
    }
    clip->copyInto(buffer, position, std::max(position, playStart), std::min(end, playEnd));
  }
  // The position moves once, after the loop, because every clip in the block must be placed
  // against the same start.
  advancePosition(frames);
}

RawAudioNode::ClipPointer RawAudioNode::find(std::int64_t id) const {
  return clips_.read([id](const auto& list) { return FindPatternIn(list, id); });
}

RawAudioNode::ClipPointer RawAudioNode::findOrLog(std::int64_t id) const {
  auto clip = find(id);
  if (clip == nullptr) {
    LOG(INFO) << "Pattern " << id << " not found";
  }
  return clip;
}

template <typename Change>
bool RawAudioNode::changeUnderLock(std::int64_t id, Change&& change) {
  // Lookup and change share one edit, so no other edit can remove the clip between them. The
  // result is false for an unknown id, otherwise whatever `change` returns.
  return clips_.edit([&](auto& list) {
    auto clip = FindPatternIn(list, id);
    if (clip == nullptr) {
      LOG(INFO) << "Pattern " << id << " not found";
      return false;
    }
    return change(*clip);
  });
}

std::shared_ptr<RawAudioPattern> RawAudioNode::addPattern(double realStart, double realEnd,
                                                          double playStart, double playEnd,
                                                          const std::string& path) {
  // The clip is built before the edit begins, which keeps the slow decoding out of the lock.
  auto clip =
      std::make_shared<RawAudioPattern>(realStart, realEnd, playStart, playEnd, path, sampleRate());
  clips_.edit([&](auto& list) {
    list.push_back(clip);
    // The stable sort leaves clips with equal play starts in the order they were added, so the
    // newest comes last and wins where they overlap.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
      return a->playRangeSamples().first < b->playRangeSamples().first;
    });
  });
  return clip;
}

bool RawAudioNode::removePattern(std::int64_t id) {
  if (find(id) == nullptr) {
    return false;
  }
  clips_.edit(
      [id](auto& list) { std::erase_if(list, [id](const auto& p) { return p->id() == id; }); });
  // Drops the id from the mute list too. Doing this before the removal could let a muted clip
  // sound while it was still listed.
  MutePattern(id, false);
  return true;
}

void RawAudioNode::MutePattern(std::int64_t id, bool mute) { SetPatternMuted(mutes_, id, mute); }

void RawAudioNode::SetPitch(std::int64_t id, float semitones) {
  const auto clip = find(id);
  if (clip == nullptr) {
    LOG(INFO) << "Not found pattern!";
    return;
  }
  clip->SetPitch(semitones);
}

float RawAudioNode::GetBPM(std::int64_t id) {
  const auto clip = find(id);
  return clip == nullptr ? 0.0f : clip->GetBPM();
}

void RawAudioNode::movePattern(std::int64_t id, double seconds) {
  // The change itself returns true, so a false result here can only mean that no clip has this id.
  if (!changeUnderLock(id, [seconds](RawAudioPattern& clip) {
        clip.move(seconds);
        return true;
      })) {
    clips_.touch();
  }
}

bool RawAudioNode::setPatternRange(std::int64_t id, double realStart, double realEnd,
                                   double playStart, double playEnd, bool apply) {
  // False can mean either an unknown id or that the clip's own setRange returned false.
  return changeUnderLock(id, [&](RawAudioPattern& clip) {
    return clip.setRange(realStart, realEnd, playStart, playEnd, apply);
  });
}

bool RawAudioNode::setPatternRealRange(std::int64_t id, double start, double end) {
  const auto clip = findOrLog(id);
  if (clip == nullptr) {
    return false;
  }
  clip->setRealRange(start, end);
  return true;
}

bool RawAudioNode::setPatternPlayRange(std::int64_t id, double start, double end) {
  return changeUnderLock(id, [&](RawAudioPattern& clip) {
    clip.setPlayRange(start, end);
    return true;
  });
}

bool RawAudioNode::getPatternRealRange(std::int64_t id, double& start, double& end) {
  const auto clip = findOrLog(id);
  // For an unknown id `start` and `end` keep the caller's values, so check the result before using
  // them.
  if (clip == nullptr) {
    return false;
  }
  clip->getRealRange(start, end);
  return true;
}

bool RawAudioNode::getPatternPlayRange(std::int64_t id, double& start, double& end) {
  const auto clip = findOrLog(id);
  if (clip == nullptr) {
    return false;
  }
  clip->getPlayRange(start, end);
  return true;
}

bool RawAudioNode::setPatternSource(std::int64_t id, const std::string& path) {
  const auto clip = findOrLog(id);
  // The null test must come first, as it guards the call on the clip. The list is touched only
  // after the source was replaced.
  if (clip == nullptr || !clip->setSource(path)) {
    return false;
  }
  clips_.touch();
  return true;
}

double RawAudioNode::getPatternRealDuration(std::int64_t id) {
  const auto clip = findOrLog(id);
  return clip == nullptr ? 0.0 : clip->getRealDuration();
}

double RawAudioNode::getPatternPlayDuration(std::int64_t id) {
  const auto clip = findOrLog(id);
  return clip == nullptr ? 0.0 : clip->getPlayDuration();
}

RawAudioNode::SampleLists RawAudioNode::getPatternWaveform(std::int64_t id, double start,
                                                           double duration, int pointsPerSecond) {
  const auto clip = findOrLog(id);
  return clip == nullptr ? SampleLists{} : clip->getWaveform(start, duration, pointsPerSecond);
}

RawAudioNode::SampleLists RawAudioNode::GetAudioInformation(std::int64_t id, double& duration,
                                                            int& sampleRate) {
  const auto clip = find(id);
  // An unknown id gives empty lists and leaves `duration` and `sampleRate` unwritten.
  return clip == nullptr ? SampleLists{} : clip->GetInformation(duration, sampleRate);
}

void RawAudioNode::SampleRateChange(int newRate) {
  if (newRate <= 0) {
    return;
  }
  rescalePositionTo(newRate);
  setSampleRate(newRate);
  // This copies the list of pointers, so the clips decode outside the lock and stay alive even if
  // they are removed meanwhile.
  const auto clips = clips_.read([](const auto& list) { return list; });
  for (const auto& clip : clips) {
    clip->SampleRateChange(newRate);
  }
}

}  // namespace audio
