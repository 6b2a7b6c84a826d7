#pragma once

#include "midi_message.h"

namespace smf {

// A message at an absolute tick of its track. A note-on and its release may be linked
// (MidiEventList::linkNotePairs); both then know the ticks between them.
class MidiEvent : public MidiMessage {
 public:
  MidiEvent(int tick, MidiMessage message) : MidiMessage(std::move(message)), tick(tick) {}

  // Ticks between this event and its linked partner; 0 when unlinked.
  int getTickDuration() const { return linked_ ? tick_duration_ : 0; }
  bool isLinked() const { return linked_; }
  void linkTo(MidiEvent& partner);

  int tick;

 private:
  bool linked_ = false;
  int tick_duration_ = 0;
};

}  // namespace smf
