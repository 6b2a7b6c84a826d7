#pragma once

#include <QByteArray>
#include <memory>
#include <optional>

#include "works/midi/midi_project.h"

namespace cantiva {

// Where the patterns read from a MIDI file go on the song axis.
struct MidiPlacement {
  // Origin of the patterns (their notes count from it).
  int pos = 0;
  // In clip mode with start < end, the pattern spans [start, end] and keeps only the notes
  // wholly inside, re-based to start.
  int start = 0;
  int end = 0;
  bool clip = false;
  // In clip mode, the song's first tempo: file ticks (made at 120 BPM) are scaled to it.
  std::optional<float> first_bpm;
};

// Reads the bytes of a Standard MIDI File into tempos, one singing pattern per MIDI track
// that yields a sung line, and their track names; ticks are scaled to 480 per quarter note.
// Null when the bytes are no readable SMF, the division is not a positive number of ticks per
// quarter note, a scaled tick does not fit the song's tick range, or the patterns would be
// longer than a song file may hold (their curves take memory by the tick).
std::shared_ptr<MidiProject> ReadMidiProject(const QByteArray& bytes,
                                             const MidiPlacement& placement);

}  // namespace cantiva
