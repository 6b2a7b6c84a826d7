/*
 * Reads a MIDI file from memory into event lists with absolute ticks. ParseSmf() takes the header
 * chunk first, then hands the body of each track chunk to ParseTrack(), which works on its own
 * cursor and so cannot read past its chunk. One LimitCounter serves all tracks, so event and tempo
 * counts run through the whole file. Malformed data gives nullopt, while a passed limit gives a
 * result with the header, no tracks and the limit's name.
 */
#include <climits>
#include <cstring>

#include "byte_cursor.h"
#include "smf_bytes.h"
#include "smf_format.h"

namespace smf::detail {

namespace {

constexpr uint8_t kStatusBit = 0x80;

std::optional<std::vector<uint8_t>> ReadMeta(ByteCursor& cursor) {
  const auto type = cursor.byte();
  const auto length = cursor.variableLength();
  // The length is checked against what is left before anything is copied, so a false length cannot
  // cause a large allocation.
  if (!type || !length || *length > cursor.left()) return std::nullopt;
  std::vector<uint8_t> bytes{kMetaStatus, *type};
  bytes.insert(bytes.end(), cursor.here(), cursor.here() + *length);
  cursor.skip(*length);
  return bytes;
}

std::optional<std::vector<uint8_t>> ReadChannelMessage(ByteCursor& cursor, uint8_t status) {
  std::vector<uint8_t> bytes{status};
  for (int i = 0; i < ChannelDataBytes(status); ++i) {
    const auto data = cursor.byte();
    // A byte with the top bit set is a status byte, so the message was cut short.
    if (!data || (*data & kStatusBit) != 0) return std::nullopt;
    bytes.push_back(*data);
  }
  return bytes;
}

bool SkipSysex(ByteCursor& cursor) {
  const auto length = cursor.variableLength();
  return length && cursor.skip(*length);
}

// Counts the events of the whole file against the limits, as they are read.
class LimitCounter {
 public:
  explicit LimitCounter(const ReadLimits& limits) : limits_(limits) {}

  PassedLimit passed() const { return passed_; }
  bool stopped() const { return passed_ != PassedLimit::kNone; }

  // Counts one event of the track whose note-ons stand at `track_note_ons` (without it);
  // false once a count passes its limit.
  bool Count(const MidiMessage* message, int& track_note_ons) {
    // The count rises before the test, so a limit of 2 lets two events through and stops at the
    // third.
    if (++events_ > limits_.events) return Stop(PassedLimit::kEvents);
    // System-exclusive messages come as null: they count as events but can be neither tempo nor
    // note.
    if (message == nullptr) return true;
    if (message->isTempo() && ++tempos_ > limits_.tempos) return Stop(PassedLimit::kTempos);
    if (message->isNoteOn() && ++track_note_ons > limits_.track_note_ons) {
      return Stop(PassedLimit::kTrackNoteOns);
    }
    return true;
  }

 private:
  bool Stop(PassedLimit limit) {
    passed_ = limit;
    return false;
  }

  // Held by reference, so the limits must outlive the counter.
  const ReadLimits& limits_;
  int64_t events_ = 0;
  int tempos_ = 0;
  PassedLimit passed_ = PassedLimit::kNone;
};

// Running status holds for channel messages only; meta events and system-exclusive messages
// cancel it. Nullopt when the track is malformed or a count passed its limit (`counter` then
// says which).
std::optional<MidiEventList> ParseTrack(ByteCursor cursor, LimitCounter& counter) {
  MidiEventList track;
  // Wider than the int an event stores, so the sum can pass INT_MAX and be caught below instead of
  // overflowing.
  int64_t tick = 0;
  uint8_t running_status = 0;
  int note_ons = 0;
  while (!cursor.atEnd()) {
    const auto delta = cursor.variableLength();
    if (!delta) return std::nullopt;
    tick += *delta;
    if (tick > INT_MAX) return std::nullopt;
    const auto first = cursor.peek();
    if (!first) return std::nullopt;
    uint8_t status = running_status;
    // A first byte without the top bit is already data: it stays unread for ReadChannelMessage(),
    // and the last channel status applies again. With none in force (0), the track is malformed.
    if ((*first & kStatusBit) != 0) {
      status = *first;
      cursor.skip(1);
    } else if (running_status == 0) {
      return std::nullopt;
    }
    if (status == kMetaStatus) {
      running_status = 0;
      auto meta = ReadMeta(cursor);
      if (!meta) return std::nullopt;
      MidiMessage message(std::move(*meta));
      if (!counter.Count(&message, note_ons)) return std::nullopt;
      // Asked before the append, which moves the message away.
      const bool end = message.isEndOfTrack();
      track.append(static_cast<int>(tick), std::move(message));
      if (end) break;
    } else if (status == kSysexStatus || status == kSysexEscapeStatus) {
      running_status = 0;
      // The message is counted but not stored; its delta is already in tick, so later events keep
      // their time.
      if (!SkipSysex(cursor) || !counter.Count(nullptr, note_ons)) return std::nullopt;
    } else if (status < kSystemStatus) {
      running_status = status;
      auto bytes = ReadChannelMessage(cursor, status);
      if (!bytes) return std::nullopt;
      MidiMessage message(std::move(*bytes));
      if (!counter.Count(&message, note_ons)) return std::nullopt;
      track.append(static_cast<int>(tick), std::move(message));
    } else {
      return std::nullopt;
    }
  }
  return track;
}

struct Chunk {
  char id[kChunkIdBytes];
  ByteCursor body;
};

std::optional<Chunk> ReadChunk(ByteCursor& cursor) {
  if (cursor.left() < kChunkIdBytes) return std::nullopt;
  Chunk chunk{{}, ByteCursor(nullptr, 0)};
  std::memcpy(chunk.id, cursor.here(), kChunkIdBytes);
  cursor.skip(kChunkIdBytes);
  const auto length = cursor.bigEndian(4);
  // Keeps the body inside the data; the outer cursor then moves past it whole, whatever the caller
  // reads of it.
  if (!length || *length > cursor.left()) return std::nullopt;
  chunk.body = ByteCursor(cursor.here(), *length);
  cursor.skip(*length);
  return chunk;
}

bool IsChunk(const Chunk& chunk, const char* id) {
  return std::memcmp(chunk.id, id, kChunkIdBytes) == 0;
}

// Reads the first six bytes and ignores further ones in a longer header. Formats other than 0 and
// 1 are refused.
std::optional<SmfHeader> ParseHeader(ByteCursor body) {
  const auto format = body.bigEndian(2);
  const auto tracks = body.bigEndian(2);
  const auto division = body.bigEndian(2);
  if (!format || !tracks || !division) return std::nullopt;
  if (*format != kSingleTrackFormat && *format != kMultiTrackFormat) return std::nullopt;
  return SmfHeader{static_cast<int>(*format), static_cast<int>(*tracks),
                   static_cast<int>(*division)};
}

}  // namespace

std::optional<ParsedSmf> ParseSmf(const uint8_t* data, size_t size, const ReadLimits& limits) {
  ByteCursor cursor(data, size);
  const auto header_chunk = ReadChunk(cursor);
  if (!header_chunk || !IsChunk(*header_chunk, kHeaderChunkId)) return std::nullopt;
  const auto header = ParseHeader(header_chunk->body);
  if (!header) return std::nullopt;
  ParsedSmf parsed{*header, {}, PassedLimit::kNone};
  if (header->track_count > limits.tracks) {
    parsed.passed = PassedLimit::kTracks;
    return parsed;
  }
  LimitCounter counter(limits);
  while (static_cast<int>(parsed.tracks.size()) < header->track_count) {
    const auto chunk = ReadChunk(cursor);
    if (!chunk) return std::nullopt;
    // Chunks of other kinds are skipped and do not count towards the announced tracks.
    if (!IsChunk(*chunk, kTrackChunkId)) continue;
    auto track = ParseTrack(chunk->body, counter);
    // Has to come before the test of track, since ParseTrack() returns nullopt for a passed limit
    // too.
    if (counter.stopped()) return ParsedSmf{*header, {}, counter.passed()};
    if (!track) return std::nullopt;
    parsed.tracks.push_back(std::move(*track));
  }
  return parsed;
}

}  // namespace smf::detail
