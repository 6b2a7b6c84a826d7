/*
 * Links two events by storing the distance between their ticks in both.
 */
#include "midi_event.h"

#include <cstdlib>

namespace smf {

void MidiEvent::linkTo(MidiEvent& partner) {
  const int duration = std::abs(partner.tick - tick);
  linked_ = true;
  tick_duration_ = duration;
  partner.linked_ = true;
  partner.tick_duration_ = duration;
}

}  // namespace smf
