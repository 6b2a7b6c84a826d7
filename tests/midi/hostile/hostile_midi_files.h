#pragma once

#include <QByteArray>

namespace cantiva::test {

// Standard MIDI files made by our own writer with absurd counts, as a hostile file brings them;
// the reader's tests and its benchmark read the same bytes.

// Tempos, one a tick apart, and a note so that the file brings a pattern.
QByteArray MidiWithTempos(int count);
// `count` tracks, the last holding one note.
QByteArray MidiWithTracks(int count);
// Note-ons all at tick 0, never released.
QByteArray MidiWithNoteOnsAtTheStart(int count);

}  // namespace cantiva::test
