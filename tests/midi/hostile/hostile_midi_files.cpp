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

QByteArray MidiWithNoteOnsAtTheStart(int count) {
  return Written([count](smf::MidiFile& file) {
    for (int i = 0; i < count; ++i) file.addNoteOn(0, 0, 0, 60, 100);
  });
}

}  // namespace cantiva::test
