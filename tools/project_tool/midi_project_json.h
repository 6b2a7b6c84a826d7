#pragma once

#include <QJsonObject>

#include "works/midi/midi_project.h"

namespace cantiva {

// What a MIDI file reads as, for reading and comparing: "tempos" (pos, bpm), "track_names"
// (one per pattern, empty when none) and "patterns" with their ranges and their notes (pos,
// dur, pitch, lyric, pronunciation).
QJsonObject MidiProjectToJson(const MidiProject& project);

}  // namespace cantiva
