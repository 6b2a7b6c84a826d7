/*
 * Turns event lists into the bytes of a MIDI file in memory. EncodeSmf() writes the header chunk,
 * then has EncodeTrack() build each body apart, because a chunk's length stands before its content
 * and is known only once the body is done. One failing track drops the whole result.
 */
#include "smf_bytes.h"
#include "smf_format.h"

namespace smf::detail {

namespace {

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
    out.push_back(static_cast<uint8_t>(value >> shift));
  }
}

// Splits the value into 7-bit groups, lowest first, then writes them highest first with the top
// bit set on all but the last: 300 gives 44 and 2, written as 0x82 0x2C. Five groups cover 32
// bits, and the do-while gives 0 its one byte.
void PutVariableLength(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t groups[5];
  int count = 0;
  do {
    groups[count++] = value & kDataBits;
    value >>= 7;
  } while (value != 0);
  while (count > 1) out.push_back(groups[--count] | 0x80);
  out.push_back(groups[0]);
}

void PutChunkId(std::vector<uint8_t>& out, const char* id) {
  out.insert(out.end(), id, id + kChunkIdBytes);
}

void PutMessage(std::vector<uint8_t>& out, const MidiMessage& message) {
  const auto& bytes = message.bytes();
  if (message.isMeta()) {
    out.insert(out.end(), bytes.begin(), bytes.begin() + 2);
    // The length is put back here, as a meta message holds only status and type before its
    // content.
    PutVariableLength(out, static_cast<uint32_t>(bytes.size() - 2));
    out.insert(out.end(), bytes.begin() + 2, bytes.end());
  } else {
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
}

// The track chunk's body; every event is written with its own status byte, and an end of
// track closes it when the events hold none.
std::optional<std::vector<uint8_t>> EncodeTrack(const MidiEventList& track) {
  std::vector<uint8_t> body;
  int previous = 0;
  bool ended = false;
  for (int i = 0; i < track.getEventCount() && !ended; ++i) {
    const MidiEvent& event = track[i];
    // previous starts at 0, so a negative first tick fails as well.
    if (event.tick < previous) return std::nullopt;
    PutVariableLength(body, static_cast<uint32_t>(event.tick - previous));
    previous = event.tick;
    PutMessage(body, event);
    ended = event.isEndOfTrack();
  }
  if (!ended) {
    // The added end of track falls on the last event's tick.
    PutVariableLength(body, 0);
    PutMessage(body, MidiMessage({kMetaStatus, kEndOfTrackType}));
  }
  return body;
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeSmf(const std::vector<MidiEventList>& tracks,
                                              int division) {
  std::vector<uint8_t> out;
  PutChunkId(out, kHeaderChunkId);
  PutBigEndian(out, kHeaderLength, 4);
  PutBigEndian(out, tracks.size() == 1 ? kSingleTrackFormat : kMultiTrackFormat, 2);
  PutBigEndian(out, static_cast<uint32_t>(tracks.size()), 2);
  PutBigEndian(out, static_cast<uint32_t>(division), 2);
  for (const MidiEventList& track : tracks) {
    const auto body = EncodeTrack(track);
    if (!body) return std::nullopt;
    PutChunkId(out, kTrackChunkId);
    PutBigEndian(out, static_cast<uint32_t>(body->size()), 4);
    out.insert(out.end(), body->begin(), body->end());
  }
  return out;
}

}  // namespace smf::detail
