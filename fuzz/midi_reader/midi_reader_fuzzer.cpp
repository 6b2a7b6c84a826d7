/*
 * Reads arbitrary bytes as a MIDI song under two placements, where only a crash counts, then
 * checks that whatever the MIDI library parses encodes to bytes that it parses again with the same
 * track count.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "midi_file.h"
#include "works/midi/midi_song_reader.h"

namespace {

void CheckRewrite(const std::string& bytes) {
  std::istringstream input(bytes);
  smf::MidiFile file(input);
  // Input that does not parse, or parses to no tracks, has nothing to write back, so the round
  // trip is required only beyond this point.
  if (!file.status() || file.getTrackCount() == 0) return;
  const std::vector<uint8_t> written = file.encode();
  if (written.empty()) std::abort();
  std::istringstream again(std::string(written.begin(), written.end()));
  const smf::MidiFile reread(again);
  if (!reread.status() || reread.getTrackCount() != file.getTrackCount()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  cantiva::ReadMidiProject(bytes, cantiva::MidiPlacement{});
  cantiva::ReadMidiProject(bytes, cantiva::MidiPlacement{480, 960, 4800, true, 60.0f});
  CheckRewrite(bytes.toStdString());
  return 0;
}
