#pragma once

#include <istream>
#include <string>
#include <vector>

#include "midi_event_list.h"
#include "read_limits.h"

namespace smf {

// A Standard MIDI File in memory: its division and its tracks of events at absolute ticks.
//
// Reading takes formats 0 and 1 with running status; a note-on of velocity 0 counts as a
// release, system-exclusive messages and chunks other than tracks are skipped. Every length
// in the data is checked against the bytes left: malformed or truncated data leaves status()
// false and the object empty, as does a count past the limits given to the read. Writing turns the
// ticks into delta times and writes format 0 for one track and format 1 otherwise; the file is
// replaced only once it is complete.
class MidiFile {
 public:
  // An empty file of one empty track (track 0) at 120 ticks per quarter note.
  MidiFile();
  // Reads the whole stream as an SMF.
  explicit MidiFile(std::istream& input, const ReadLimits& limits = {});
  // Reads the `size` bytes at `data` as an SMF, without a copy of them.
  MidiFile(const uint8_t* data, size_t size, const ReadLimits& limits = {});

  // False when the data read was not a readable SMF or passed a limit of the read.
  bool status() const { return status_; }
  // The limit the read stopped at; kNone when it passed none.
  PassedLimit passedLimit() const { return passed_limit_; }

  int getTrackCount() const { return static_cast<int>(tracks_.size()); }
  // The ticks per quarter note; 0 when the header gives time-code division instead.
  int getTicksPerQuarterNote() const;
  void setTicksPerQuarterNote(int ticks);
  MidiEventList& operator[](int track) { return tracks_[static_cast<size_t>(track)]; }
  const MidiEventList& operator[](int track) const { return tracks_[static_cast<size_t>(track)]; }

  void linkNotePairs();

  // Appends an empty track and returns its index.
  int addTrack();
  void addTrackName(int track, int tick, const std::string& text);
  void addLyric(int track, int tick, const std::string& text);
  // A program change.
  void addTimbre(int track, int tick, int channel, int program);
  void addNoteOn(int track, int tick, int channel, int key, int velocity);
  // Written as a note-on of velocity 0.
  void addNoteOff(int track, int tick, int channel, int key);
  // Microseconds per quarter note = 60,000,000 / bpm, rounded, kept within the three bytes
  // the event holds.
  void addTempo(int track, int tick, double bpm);
  void sortTracks();

  // False when the file cannot be written or an event lies before the one ahead of it (the
  // tracks were not sorted) or before tick 0.
  bool write(const std::string& path) const;
  // The bytes write() would put in the file; empty under the same conditions as its failure.
  std::vector<uint8_t> encode() const;

 private:
  void addMeta(int track, int tick, int type, const std::string& content);

  std::vector<MidiEventList> tracks_;
  int division_;
  bool status_ = true;
  PassedLimit passed_limit_ = PassedLimit::kNone;
};

}  // namespace smf
