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
    if (!data || (*data & kStatusBit) != 0) return std::nullopt;
    bytes.push_back(*data);
  }
  return bytes;
}

bool SkipSysex(ByteCursor& cursor) {
  const auto length = cursor.variableLength();
  return length && cursor.skip(*length);
}

// Running status holds for channel messages only; meta events and system-exclusive messages
// cancel it.
std::optional<MidiEventList> ParseTrack(ByteCursor cursor) {
  MidiEventList track;
  int64_t tick = 0;
  uint8_t running_status = 0;
  while (!cursor.atEnd()) {
    const auto delta = cursor.variableLength();
    if (!delta) return std::nullopt;
    tick += *delta;
    if (tick > INT_MAX) return std::nullopt;
    const auto first = cursor.peek();
    if (!first) return std::nullopt;
    uint8_t status = running_status;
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
      const bool end = (*meta)[1] == kEndOfTrackType;
      track.append(static_cast<int>(tick), MidiMessage(std::move(*meta)));
      if (end) break;
    } else if (status == kSysexStatus || status == kSysexEscapeStatus) {
      running_status = 0;
      if (!SkipSysex(cursor)) return std::nullopt;
    } else if (status < kSystemStatus) {
      running_status = status;
      auto message = ReadChannelMessage(cursor, status);
      if (!message) return std::nullopt;
      track.append(static_cast<int>(tick), MidiMessage(std::move(*message)));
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
  if (!length || *length > cursor.left()) return std::nullopt;
  chunk.body = ByteCursor(cursor.here(), *length);
  cursor.skip(*length);
  return chunk;
}

bool IsChunk(const Chunk& chunk, const char* id) {
  return std::memcmp(chunk.id, id, kChunkIdBytes) == 0;
}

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

std::optional<ParsedSmf> ParseSmf(const std::vector<uint8_t>& data) {
  ByteCursor cursor(data.data(), data.size());
  const auto header_chunk = ReadChunk(cursor);
  if (!header_chunk || !IsChunk(*header_chunk, kHeaderChunkId)) return std::nullopt;
  const auto header = ParseHeader(header_chunk->body);
  if (!header) return std::nullopt;
  ParsedSmf parsed{*header, {}};
  while (static_cast<int>(parsed.tracks.size()) < header->track_count) {
    const auto chunk = ReadChunk(cursor);
    if (!chunk) return std::nullopt;
    if (!IsChunk(*chunk, kTrackChunkId)) continue;
    auto track = ParseTrack(chunk->body);
    if (!track) return std::nullopt;
    parsed.tracks.push_back(std::move(*track));
  }
  return parsed;
}

}  // namespace smf::detail
