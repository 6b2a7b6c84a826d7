#pragma once

#include <QString>
#include <vector>

namespace cantiva {

// Turns the downloaded vocal-to-MIDI result (a JSON document) into a MIDI file next to it,
// with the pitch line and consonant lengths when asked. Touches nothing but its arguments and
// the files, so it runs on a pool thread.
struct MidiResult {
  bool ok = false;
  QString midi_path;
  std::vector<float> pitch;
  std::vector<float> consonant_durations;
};

// |midi_path| receives the decoded "file_midi" bytes; a file that cannot be read or parsed, a
// result without MIDI bytes, or a target that cannot be written gives ok = false.
MidiResult ReadMidiResult(const QString& json_path, const QString& midi_path, bool with_pitch);

}  // namespace cantiva
