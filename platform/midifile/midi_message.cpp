/*
 * Classifies one MIDI message by its raw bytes and extracts its fields. Checks for meta events
 * build on metaType() and those for notes on commandNibble(); both give -1 for a message of
 * another kind, which then matches none of the types or commands compared.
 */
#include "midi_message.h"

#include "smf_format.h"

namespace smf {

namespace {

using namespace detail;

constexpr int kNoteOffCommand = 0x80;
constexpr int kNoteOnCommand = kNoteOnStatus;
constexpr int kTempoBytes = 3;
constexpr double kMicrosecondsPerMinute = 60000000.0;

}  // namespace

bool MidiMessage::isMeta() const { return bytes_.size() >= 2 && bytes_[0] == kMetaStatus; }

int MidiMessage::metaType() const { return isMeta() ? bytes_[1] : -1; }

bool MidiMessage::isEndOfTrack() const { return metaType() == kEndOfTrackType; }

int MidiMessage::getTempoMicroseconds() const {
  // The length is checked before the three tempo bytes are read. The bytes 07 A1 20 give 500,000.
  if (metaType() != kTempoType || bytes_.size() != 2 + kTempoBytes) return 0;
  return (bytes_[2] << 16) | (bytes_[3] << 8) | bytes_[4];
}

bool MidiMessage::isTempo() const { return getTempoMicroseconds() > 0; }

double MidiMessage::getTempoBPM() const {
  const int microseconds = getTempoMicroseconds();
  // A tempo event holding 0 gives 0.0 here, not a division by zero.
  return microseconds > 0 ? kMicrosecondsPerMinute / microseconds : 0.0;
}

bool MidiMessage::isTrackName() const { return metaType() == kTrackNameType; }

bool MidiMessage::isLyricText() const { return metaType() == kLyricType; }

std::string MidiMessage::getMetaContent() const {
  if (!isMeta()) return {};
  return std::string(bytes_.begin() + 2, bytes_.end());
}

bool MidiMessage::isChannelMessage() const {
  return !bytes_.empty() && bytes_[0] >= kNoteOffCommand && bytes_[0] < kSystemStatus;
}

// A first byte of 0x93 gives command 0x90 here and channel 3 in getChannel().
int MidiMessage::commandNibble() const { return isChannelMessage() ? bytes_[0] & 0xF0 : -1; }

int MidiMessage::getChannel() const { return isChannelMessage() ? bytes_[0] & 0x0F : -1; }

bool MidiMessage::isNoteOn() const {
  return commandNibble() == kNoteOnCommand && bytes_.size() == 3 && bytes_[2] > 0;
}

bool MidiMessage::isNoteOff() const {
  if (bytes_.size() != 3) return false;
  return commandNibble() == kNoteOffCommand ||
         (commandNibble() == kNoteOnCommand && bytes_[2] == 0);
}

// Only the length is checked: for a meta message this is its type byte, so test for a note first.
int MidiMessage::getKeyNumber() const { return bytes_.size() >= 2 ? bytes_[1] : -1; }

int MidiMessage::getVelocity() const { return bytes_.size() >= 3 ? bytes_[2] : -1; }

}  // namespace smf
