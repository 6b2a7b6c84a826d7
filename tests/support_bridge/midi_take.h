#pragma once

#include "view/edit/audio/audio_control.h"

namespace cantiva::test {

// A MIDI recording take as the transport starts and ends it: the input flag and the status
// signal the recorder listens to.
inline void StartMidiTake(AudioControl& control) {
  control.set_start_midi_input(true);
  emit control.MidiRecordStatus(AudioControl::MidiRecordStart);
}

inline void EndMidiTake(AudioControl& control) {
  emit control.MidiRecordStatus(AudioControl::MidiRecordStop);
  control.set_start_midi_input(false);
}

}  // namespace cantiva::test
