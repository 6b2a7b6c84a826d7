/*
 * Holds the chunk ids, status bytes and meta types that reading and writing share, so that both
 * agree on the format.
 */
#pragma once

#include <cstddef>
#include <cstdint>

namespace smf::detail {

inline constexpr char kHeaderChunkId[] = "MThd";
inline constexpr char kTrackChunkId[] = "MTrk";
inline constexpr size_t kChunkIdBytes = 4;
inline constexpr uint32_t kHeaderLength = 6;
inline constexpr int kSingleTrackFormat = 0;
inline constexpr int kMultiTrackFormat = 1;
// The top bit of the division word marks time-code division.
inline constexpr int kTimeCodeDivisionBit = 0x8000;

inline constexpr uint8_t kMetaStatus = 0xFF;
inline constexpr uint8_t kSysexStatus = 0xF0;
inline constexpr uint8_t kSysexEscapeStatus = 0xF7;
// Same value as kSysexStatus, but used as a bound: status bytes from 0x80 up to just below it are
// channel messages.
inline constexpr uint8_t kSystemStatus = 0xF0;
inline constexpr uint8_t kEndOfTrackType = 0x2F;
inline constexpr uint8_t kTrackNameType = 0x03;
inline constexpr uint8_t kLyricType = 0x05;
inline constexpr uint8_t kTempoType = 0x51;
inline constexpr uint8_t kNoteOnStatus = 0x90;
inline constexpr uint8_t kProgramChangeStatus = 0xC0;
inline constexpr uint8_t kChannelPressureStatus = 0xD0;
inline constexpr uint8_t kDataBits = 0x7F;

// Data bytes after the status byte of a channel message.
inline int ChannelDataBytes(uint8_t status) {
  // Dropping the channel bits lets one test serve all 16 channels: 0xC5 becomes 0xC0, so one data
  // byte follows.
  const int command = status & 0xF0;
  return command == kProgramChangeStatus || command == kChannelPressureStatus ? 1 : 2;
}

}  // namespace smf::detail
