/*
 * Plays the audio engine without sound: it hands out ids, remembers which pattern holds which, and
 * keeps the last audio. One mutex guards all of this, so pipeline threads can write while a test
 * reads.
 */
#include "recording_engine.h"

namespace cantiva::test {

long RecordingEngine::AddAISingerFragment(int audio_track_id, long audio_pattern_id,
                                          const EngineFragmentAudio& audio) {
  // A refusal uses up no id and leaves the count and the last audio alone.
  if (refuse.load()) return -1;
  std::lock_guard lock(mutex_);
  // Ids are unique across all patterns and are not reused after a removal.
  const long id = next_id_++;
  fragments_[{audio_track_id, audio_pattern_id}].insert(id);
  ++added_;
  last_added_ = audio;
  return id;
}

bool RecordingEngine::RemoveAISingerFragment(int audio_track_id, long audio_pattern_id,
                                             long fragment_id) {
  std::lock_guard lock(mutex_);
  return fragments_[{audio_track_id, audio_pattern_id}].remove(fragment_id);
}

void RecordingEngine::RemoveAllFragments(int audio_track_id, long audio_pattern_id) {
  std::lock_guard lock(mutex_);
  for (auto entry = fragments_.begin(); entry != fragments_.end(); ++entry) {
    // A negative id matches everything: (1, -1) empties each pattern of track 1.
    const bool track = audio_track_id < 0 || entry.key().first == audio_track_id;
    const bool pattern = audio_pattern_id < 0 || entry.key().second == audio_pattern_id;
    if (track && pattern) entry->clear();
  }
}

QSet<long> RecordingEngine::FragmentsOf(int audio_track_id, long audio_pattern_id) const {
  std::lock_guard lock(mutex_);
  // An unknown pattern yields an empty set.
  return fragments_.value({audio_track_id, audio_pattern_id});
}

int RecordingEngine::added() const {
  std::lock_guard lock(mutex_);
  return added_;
}

EngineFragmentAudio RecordingEngine::last_added() const {
  std::lock_guard lock(mutex_);
  return last_added_;
}

}  // namespace cantiva::test
