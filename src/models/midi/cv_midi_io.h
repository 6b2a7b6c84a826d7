#pragma once

#include <QString>
#include <memory>

#include "works/midi/midi_project.h"

namespace cantiva {

// MIDI files in and out of the current song (UserWorkCenter::GetCurWork). No state; the
// user-interface thread calls it.
class CvMidiIo {
 public:
  CvMidiIo() = delete;

  // Writes the current song's singing patterns to `path` (whole or not at all); false when
  // there is no current song or the file cannot be written.
  static bool exportMidi(const QString& path);
  // True when exporting the current song would write a note: mute, solo and the patterns'
  // play windows count as they do for the file.
  static bool checkHasNoteInfo();
  // Reads a MIDI file into patterns placed at `pos`; with `clip` and start < end only the
  // notes inside [start, end] are kept, ticks scaled to the current song's first tempo. Null
  // when the file cannot be read or is no readable MIDI file; for a file past the reader's
  // count limits, |refusal| (when given) says which.
  static std::shared_ptr<MidiProject> praseMidi(const QString& path, int pos, int start, int end,
                                                bool clip, QString* refusal = nullptr);
};

}  // namespace cantiva
