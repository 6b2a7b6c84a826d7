#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "midi_file.h"
#include "read_limits.h"

namespace smf::detail {

// The header values of an SMF.
struct SmfHeader {
  int format = 0;
  int track_count = 0;
  int division = 0;
};

struct ParsedSmf {
  SmfHeader header;
  std::vector<MidiEventList> tracks;
  // Set when the read stopped at a count past its limit; the tracks are then empty.
  PassedLimit passed = PassedLimit::kNone;
};
// Parses a whole SMF of `size` bytes at `data`; nullopt when any length runs past the data or a
// message is malformed before a limit is passed.
std::optional<ParsedSmf> ParseSmf(const uint8_t* data, size_t size, const ReadLimits& limits);

// Encodes tracks whose ticks never go backwards; nullopt otherwise.
std::optional<std::vector<uint8_t>> EncodeSmf(const std::vector<MidiEventList>& tracks,
                                              int division);

}  // namespace smf::detail
