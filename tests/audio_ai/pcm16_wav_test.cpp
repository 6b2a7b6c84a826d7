/*
 * Writes small mono 16-bit files and checks that the finder returns a frame count and a pointer
 * into the caller's own bytes, or nothing when the file cannot be played as it is. Unsuitable
 * variants are made by patching or cutting a good file at fixed header offsets.
 */
#include "audio/ai/pcm16_wav.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 48000;
const std::vector<std::int16_t> kLevels = {0, 1, -1, 32767, -32768, 1234};

std::int16_t LevelAt(const audio::Pcm16Samples& samples, int index) {
  std::int16_t level = 0;
  std::memcpy(&level, samples.data + 2 * index, 2);
  return level;
}

// Our own file with its format chunk's field at `offset` set to `value`.
std::string WithField(std::size_t offset, std::uint16_t value) {
  std::string file = audio::MakePcm16Wav(kLevels.data(), kLevels.size(), kRate);
  file[offset] = static_cast<char>(value & 0xff);
  file[offset + 1] = static_cast<char>(value >> 8);
  return file;
}

TEST(Pcm16Wav, TheSamplesOfAFileWeWroteAreFoundWhereTheyLie) {
  const std::string file = audio::MakePcm16Wav(kLevels.data(), kLevels.size(), kRate);
  const auto found = audio::FindPcm16Samples(file, kRate);
  ASSERT_TRUE(found);
  ASSERT_EQ(found->frames, static_cast<std::int64_t>(kLevels.size()));
  // No copy is made: the result points at the last 12 bytes of `file`, so it is of use only while
  // that string lives.
  EXPECT_EQ(found->data, file.data() + file.size() - 2 * kLevels.size());
  for (int i = 0; i < static_cast<int>(kLevels.size()); ++i)
    EXPECT_EQ(LevelAt(*found, i), kLevels[i]);
}

TEST(Pcm16Wav, ChunksBeforeTheSamplesAreSkippedOnEvenBytes) {
  const std::string plain = audio::MakePcm16Wav(kLevels.data(), kLevels.size(), kRate);
  // A three-byte chunk and its pad byte between the format and the samples.
  std::string file =
      plain.substr(0, 36) + std::string("LIST\x03\0\0\0abc\0", 12) + plain.substr(36);
  // Twelve bytes went in at offset 36: 8 of chunk header, 3 of content and 1 of padding. The size
  // field says 3, so a search that forgot the pad byte would look for the next chunk one byte
  // early.
  const auto found = audio::FindPcm16Samples(file, kRate);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->frames, static_cast<std::int64_t>(kLevels.size()));
  EXPECT_EQ(LevelAt(*found, 3), 32767);
}

TEST(Pcm16Wav, OtherFilesHaveNoSamplesToPlayInPlace) {
  const std::string plain = audio::MakePcm16Wav(kLevels.data(), kLevels.size(), kRate);
  struct Case {
    const char* name;
    std::string file;
    int rate;
  };
  // Cutting 3 bytes leaves 9 of the 12 sample bytes, and 11 bytes end inside the opening 12-byte
  // RIFF header.
  const Case cases[] = {
      {"another rate", plain, 44100},
      {"floating point", WithField(20, 3), kRate},
      {"stereo", WithField(22, 2), kRate},
      {"8 bits", WithField(34, 8), kRate},
      {"samples cut short", plain.substr(0, plain.size() - 3), kRate},
      {"no wave header", "RIFX" + plain.substr(4), kRate},
      {"header only", plain.substr(0, 11), kRate},
  };
  for (const Case& c : cases) EXPECT_FALSE(audio::FindPcm16Samples(c.file, c.rate)) << c.name;
}

}  // namespace
