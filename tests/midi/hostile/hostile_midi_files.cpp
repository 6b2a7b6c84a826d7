/*
 * Builds MIDI files in memory whose counts of tempos, tracks, notes or events the caller chooses,
 * so a reader can be driven to and past its limits. Each builder hands a callback to one shared
 * helper, which sets 480 ticks to the quarter, lets the callback add events, sorts the tracks and
 * encodes them.
 */
#include "hostile_midi_files.h"

#include <cstdint>
#include <functional>
#include <vector>

#include "midi_file.h"

namespace cantiva::test {

namespace {

// A file made by our own writer: `fill` adds its events.
QByteArray Written(const std::function<void(smf::MidiFile&)>& fill) {
  smf::MidiFile file;
  file.setTicksPerQuarterNote(480);
  fill(file);
  // Events may be added out of time order, as when a note's far release goes in before the next
  // note-on, so the tracks are sorted before they are encoded.
  file.sortTracks();
  const std::vector<uint8_t> bytes = file.encode();
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

}  // namespace

QByteArray MidiWithTempos(int count) {
  return Written([count](smf::MidiFile& file) {
    for (int i = 0; i < count; ++i) file.addTempo(0, i, 60.0 + i % 100);
    file.addNoteOn(0, 0, 0, 60, 100);
    file.addNoteOff(0, 480, 0, 60);
  });
}

QByteArray MidiWithTracks(int count) {
  return Written([count](smf::MidiFile& file) {
    while (file.getTrackCount() < count) file.addTrack();
    file.addNoteOn(count - 1, 0, 0, 60, 100);
    file.addNoteOff(count - 1, 480, 0, 60);
  });
}

QByteArray MidiWithANoteInEachOfTracks(int count) {
  return Written([count](smf::MidiFile& file) {
    while (file.getTrackCount() < count) file.addTrack();
    for (int track = 0; track < count; ++track) {
      file.addNoteOn(track, 0, 0, 60, 100);
      file.addNoteOff(track, 480, 0, 60);
    }
  });
}

QByteArray MidiWithALongNoteInEachOfTracks(int tracks, int ticks) {
  return Written([tracks, ticks](smf::MidiFile& file) {
    while (file.getTrackCount() < tracks) file.addTrack();
    for (int track = 0; track < tracks; ++track) {
      file.addNoteOn(track, 0, 0, 60, 100);
      file.addNoteOff(track, ticks, 0, 60);
    }
  });
}

QByteArray MidiWithTemposOverTracks(int count, int tracks) {
  return Written([count, tracks](smf::MidiFile& file) {
    while (file.getTrackCount() < tracks) file.addTrack();
    // With 5 tempos over 2 tracks, the first gets ticks 1, 3 and 5 and the second 2 and 4.
    // `tracks` must not be zero, since it divides here.
    for (int i = 0; i < count; ++i) file.addTempo(i % tracks, i + 1, 60.0 + i % 100);
    file.addNoteOn(0, 0, 0, 60, 100);
    file.addNoteOff(0, 480, 0, 60);
  });
}

QByteArray MidiWithProgramChanges(int64_t events) {
  return Written([events](smf::MidiFile& file) {
    // The writer closes the track with its end.
    for (int64_t i = 1; i < events; ++i) file.addTimbre(0, 0, 0, static_cast<int>(i % 128));
  });
}

QByteArray MidiWithReleasesUnderSoundingNotes(int sounding, int releases) {
  return Written([sounding, releases](smf::MidiFile& file) {
    // The common end lies past the last stray release: 3 notes and 2 releases give note-ons at 0
    // to 2, strays at 3 and 4, and the end at 6.
    const int end = sounding + releases + 1;
    for (int i = 0; i < sounding; ++i) {
      file.addNoteOn(0, i, 0, 60, 100);
      file.addNoteOff(0, end, 0, 60);
    }
    for (int i = 0; i < releases; ++i) file.addNoteOff(0, sounding + i, 0, 61);
  });
}

QByteArray MidiWithNoteOnsAtTheStart(int count) {
  return Written([count](smf::MidiFile& file) {
    for (int i = 0; i < count; ++i) file.addNoteOn(0, 0, 0, 60, 100);
  });
}

}  // namespace cantiva::test
