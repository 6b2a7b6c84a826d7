#include "midi_event_list.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace smf {

namespace {

constexpr int kKeys = 128;

// Rank of an event among those at the same tick.
int OrderAtTick(const MidiEvent& event) {
  if (event.isEndOfTrack()) return 4;
  if (event.isMeta()) return 0;
  if (event.isNoteOn()) return 3;
  if (event.isNoteOff()) return 2;
  return 1;
}

}  // namespace

void MidiEventList::linkNotePairs() {
  // Only the keys the track strikes get a queue: a track of one note costs one, not one for
  // every key of every channel.
  std::unordered_map<int, std::deque<size_t>> sounding;
  for (size_t i = 0; i < events_.size(); ++i) {
    MidiEvent& event = events_[i];
    const bool on = event.isNoteOn();
    if (!on && !event.isNoteOff()) continue;
    const int key = event.getKeyNumber();
    if (key < 0 || key >= kKeys) continue;
    auto& waiting = sounding[event.getChannel() * kKeys + key];
    if (on) {
      waiting.push_back(i);
    } else if (!waiting.empty()) {
      events_[waiting.front()].linkTo(event);
      waiting.pop_front();
    }
  }
}

void MidiEventList::sortByTick() {
  std::stable_sort(events_.begin(), events_.end(), [](const MidiEvent& a, const MidiEvent& b) {
    if (a.tick != b.tick) return a.tick < b.tick;
    return OrderAtTick(a) < OrderAtTick(b);
  });
}

}  // namespace smf
