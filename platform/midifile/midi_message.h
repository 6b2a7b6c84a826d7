#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace smf {

// One MIDI message as its bytes: a channel message (status and one or two data bytes), a meta
// event (0xFF, type, content) or a system-exclusive message. Meta events keep their content
// without the length field.
class MidiMessage {
 public:
  MidiMessage() = default;
  explicit MidiMessage(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  const std::vector<uint8_t>& bytes() const { return bytes_; }

  bool isMeta() const;
  bool isEndOfTrack() const;
  // A set-tempo meta event with three content bytes and a tempo above 0 microseconds.
  bool isTempo() const;
  // 60,000,000 divided by the microseconds per quarter note; 0 when not a tempo.
  double getTempoBPM() const;
  int getTempoMicroseconds() const;
  bool isTrackName() const;
  bool isLyricText() const;
  // The content of a meta event (empty for other messages).
  std::string getMetaContent() const;

  bool isChannelMessage() const;
  int getChannel() const;
  // A note-on with a velocity above 0.
  bool isNoteOn() const;
  // A note-off, or a note-on with velocity 0.
  bool isNoteOff() const;
  int getKeyNumber() const;
  int getVelocity() const;

 private:
  int commandNibble() const;
  int metaType() const;

  std::vector<uint8_t> bytes_;
};

}  // namespace smf
