#pragma once

#include <QByteArray>
#include <cstdint>

namespace cantiva::test {

// Standard MIDI files made by our own writer with absurd counts, as a hostile file brings them;
// the reader's tests and its benchmark read the same bytes.

// Tempos, one a tick apart, and a note so that the file brings a pattern.
QByteArray MidiWithTempos(int count);
// `count` tracks, the last holding one note.
QByteArray MidiWithTracks(int count);
// `count` tracks, each holding one note.
QByteArray MidiWithANoteInEachOfTracks(int count);
// Note-ons all at tick 0, never released.
QByteArray MidiWithNoteOnsAtTheStart(int count);
// `count` tempos, one a tick apart, dealt in turn to `tracks` tracks, and a note in the first.
QByteArray MidiWithTemposOverTracks(int count, int tracks);
// One track of `events` events: program changes closed by the end of track.
QByteArray MidiWithProgramChanges(int64_t events);
// One track where `sounding` notes of key 60 begin, one a tick apart, and are all released at
// its end, with `releases` releases of key 61, which no note-on pairs, while they sound.
QByteArray MidiWithReleasesUnderSoundingNotes(int sounding, int releases);

// `tracks` tracks, each holding one note of `ticks` ticks from tick 0.
QByteArray MidiWithALongNoteInEachOfTracks(int tracks, int ticks);

}  // namespace cantiva::test
