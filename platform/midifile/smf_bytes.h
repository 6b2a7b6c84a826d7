#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "midi_file.h"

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
};
// Parses a whole SMF; nullopt when any length runs past the data or a message is malformed.
std::optional<ParsedSmf> ParseSmf(const std::vector<uint8_t>& data);

// Encodes tracks whose ticks never go backwards; nullopt otherwise.
std::optional<std::vector<uint8_t>> EncodeSmf(const std::vector<MidiEventList>& tracks,
                                              int division);

}  // namespace smf::detail
