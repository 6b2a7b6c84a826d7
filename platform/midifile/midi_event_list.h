#pragma once

#include <vector>

#include "midi_event.h"

namespace smf {

// The events of one track in file order (or, after sortTracks, in tick order).
class MidiEventList {
 public:
  int getEventCount() const { return static_cast<int>(events_.size()); }
  int size() const { return getEventCount(); }
  MidiEvent& operator[](int index) { return events_[static_cast<size_t>(index)]; }
  const MidiEvent& operator[](int index) const { return events_[static_cast<size_t>(index)]; }

  void append(int tick, MidiMessage message) { events_.emplace_back(tick, std::move(message)); }

  // Links every note-on to the next release of its key and channel after it; a key struck
  // again before its release pairs first-struck with first-released.
  void linkNotePairs();

  // Orders by tick, and at one tick: meta events, other channel and system messages, releases,
  // note-ons, end of track. Events of one class keep their order.
  void sortByTick();

 private:
  std::vector<MidiEvent> events_;
};

}  // namespace smf
