/*
 * Turns SMF bytes into tracks of events and back, and appends new events to tracks. Reading goes
 * through ParseSmf() and keeps the tracks only when the data parsed within the limits; writing
 * goes through EncodeSmf() into a temporary file that is renamed to the target. Events are stored
 * in call order, so sortTracks() has to run before encode() or write() when ticks were added out
 * of order. A track index must name an existing track.
 */
#include "midi_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "smf_bytes.h"
#include "smf_format.h"

namespace smf {

namespace {

using namespace detail;

constexpr int kDefaultTicksPerQuarter = 120;
constexpr double kMicrosecondsPerMinute = 60000000.0;
constexpr int kMaxTempoMicroseconds = 0xFFFFFF;
constexpr int kMaxTrackCount = 0xFFFF;
constexpr uint8_t kChannelBits = 0x0F;

// Values out of range are clamped, not wrapped: a key of -5 becomes 0.
uint8_t DataByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, int{kDataBits})); }

uint8_t StatusByte(uint8_t command, int channel) {
  // The channel keeps its low four bits, so 17 becomes 1 and the command bits stay intact.
  return static_cast<uint8_t>(command | (channel & kChannelBits));
}

// A name next to `path` that no other writer picks.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
  std::random_device random;
  std::filesystem::path temporary = path;
  temporary += ".part-" + std::to_string(random()) + std::to_string(random());
  return temporary;
}

}  // namespace

MidiFile::MidiFile() : tracks_(1), division_(kDefaultTicksPerQuarter) {}

MidiFile::MidiFile(std::istream& input, const ReadLimits& limits) : division_(0) {
  const std::vector<uint8_t> data{std::istreambuf_iterator<char>(input),
                                  std::istreambuf_iterator<char>()};
  if (input.bad()) {
    status_ = false;
    return;
  }
  *this = MidiFile(data.data(), data.size(), limits);
}

MidiFile::MidiFile(const uint8_t* data, size_t size, const ReadLimits& limits) : division_(0) {
  auto parsed = ParseSmf(data, size, limits);
  // No result means malformed data and reports kNone; a result that passed a limit reports that
  // limit. Both leave the object without tracks.
  passed_limit_ = parsed ? parsed->passed : PassedLimit::kNone;
  status_ = parsed.has_value() && passed_limit_ == PassedLimit::kNone;
  if (!status_) return;
  division_ = parsed->header.division;
  tracks_ = std::move(parsed->tracks);
}

int MidiFile::getTicksPerQuarterNote() const {
  return (division_ & kTimeCodeDivisionBit) != 0 ? 0 : division_;
}

// Clearing the time-code bit switches to ticks per quarter note, whatever division was read
// before.
void MidiFile::setTicksPerQuarterNote(int ticks) { division_ = ticks & ~kTimeCodeDivisionBit; }

void MidiFile::linkNotePairs() {
  for (MidiEventList& track : tracks_) track.linkNotePairs();
}

int MidiFile::addTrack() {
  tracks_.emplace_back();
  return getTrackCount() - 1;
}

void MidiFile::addMeta(int track, int tick, int type, const std::string& content) {
  // Status, type, then content, with no length among them: getMetaContent() reads the content from
  // index 2 on.
  std::vector<uint8_t> bytes{kMetaStatus, static_cast<uint8_t>(type)};
  bytes.insert(bytes.end(), content.begin(), content.end());
  (*this)[track].append(tick, MidiMessage(std::move(bytes)));
}

void MidiFile::addTrackName(int track, int tick, const std::string& text) {
  addMeta(track, tick, kTrackNameType, text);
}

void MidiFile::addLyric(int track, int tick, const std::string& text) {
  addMeta(track, tick, kLyricType, text);
}

void MidiFile::addTimbre(int track, int tick, int channel, int program) {
  (*this)[track].append(
      tick, MidiMessage({StatusByte(kProgramChangeStatus, channel), DataByte(program)}));
}

void MidiFile::addNoteOn(int track, int tick, int channel, int key, int velocity) {
  (*this)[track].append(
      tick, MidiMessage({StatusByte(kNoteOnStatus, channel), DataByte(key), DataByte(velocity)}));
}

void MidiFile::addNoteOff(int track, int tick, int channel, int key) {
  addNoteOn(track, tick, channel, key, 0);
}

void MidiFile::addTempo(int track, int tick, double bpm) {
  // A bpm of 0 or below takes the slowest tempo that three bytes can hold.
  const double exact = bpm > 0 ? kMicrosecondsPerMinute / bpm : kMaxTempoMicroseconds;
  // The upper limit is applied before rounding, since a tiny bpm could give a value too large for
  // llround(). The lower limit of 1 keeps a huge bpm from becoming 0, which isTempo() rejects. At
  // 120 bpm the result is 500,000.
  const auto microseconds =
      static_cast<uint32_t>(std::clamp(std::llround(std::min(exact, double{kMaxTempoMicroseconds})),
                                       1LL, static_cast<long long>(kMaxTempoMicroseconds)));
  // Most significant byte first: 500,000 is stored as 07 A1 20.
  addMeta(track, tick, kTempoType,
          std::string{static_cast<char>(microseconds >> 16), static_cast<char>(microseconds >> 8),
                      static_cast<char>(microseconds)});
}

void MidiFile::sortTracks() {
  for (MidiEventList& track : tracks_) track.sortByTick();
}

std::vector<uint8_t> MidiFile::encode() const {
  // A failed read leaves no tracks, so encoding such an object gives no bytes.
  if (tracks_.empty() || getTrackCount() > kMaxTrackCount) return {};
  auto bytes = EncodeSmf(tracks_, division_);
  return bytes ? std::move(*bytes) : std::vector<uint8_t>{};
}

bool MidiFile::write(const std::string& path) const {
  // Encoding comes before any file is opened, so tracks that cannot be encoded leave the disk
  // untouched.
  const std::vector<uint8_t> bytes = encode();
  if (bytes.empty()) return false;
  const std::filesystem::path target(path);
  const std::filesystem::path temporary = TemporaryPathFor(target);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a full disk may show only here. The check after
    // it also covers a failed open or write.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  // The temporary lies in the target's directory, which keeps the rename within one file system.
  std::filesystem::rename(temporary, target, error);
  if (!error) return true;
  std::filesystem::remove(temporary, error);
  return false;
}

}  // namespace smf
