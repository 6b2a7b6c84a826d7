#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include "works/midi/midi_project.h"
#include "works/project/project_limits.h"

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

// A file holding more tracks, more tempos, or more note-ons in one track than a song file may
// hold entries in one list is refused before it is turned into patterns: such counts only come
// from damaged or hostile files, and each of them would cost the import time or memory by the
// entry.
inline constexpr int kMaxMidiTracks = kMaxStructureListEntries;
inline constexpr int kMaxMidiTempos = kMaxStructureListEntries;
inline constexpr int kMaxMidiTrackNoteOns = kMaxStructureListEntries;

// Reads the bytes of a Standard MIDI File into tempos, one singing pattern per MIDI track
// that yields a sung line, and their track names; ticks are scaled to 480 per quarter note.
// Null when the bytes are no readable SMF, the division is not a positive number of ticks per
// quarter note, a scaled tick does not fit the song's tick range, the patterns would be
// longer than a song file may hold (their curves take memory by the tick), or a count passes
// the limits above; for a count, |refusal| (when given) says which, for the user.
std::shared_ptr<MidiProject> ReadMidiProject(const QByteArray& bytes,
                                             const MidiPlacement& placement,
                                             QString* refusal = nullptr);

}  // namespace cantiva
