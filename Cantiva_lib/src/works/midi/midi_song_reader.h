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

// Counts no real song comes near; a file past one is refused as soon as the count is passed
// while it is parsed, since such counts only come from damaged or hostile files and each
// would cost the import time or memory by the entry.
// Tracks: every one becomes a row of the import dialog.
inline constexpr int kMaxMidiTracks = 256;
// Events of any kind over the whole file, those no other count sees (program changes,
// controllers, system-exclusive messages) included; each takes memory while the file is read.
inline constexpr int64_t kMaxMidiEvents = 1000000;
// Tempo changes over all tracks together: they become one list of the song. One place of that
// list is kept for the song's first speed, which stays at tick 0 when the file's first tempo
// comes later, so that the song still opens once saved.
inline constexpr int kMaxMidiTempos = kMaxStructureListEntries - 1;
// Note-ons of one track, which becomes one pattern.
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
