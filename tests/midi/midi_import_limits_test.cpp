#include <gtest/gtest.h>

#include <QByteArray>

#include "hostile_midi_files.h"
#include "works/midi/midi_song_reader.h"

namespace cantiva {
namespace {

using test::MidiWithNoteOnsAtTheStart;
using test::MidiWithTempos;
using test::MidiWithTracks;

struct LimitCase {
  const char* name;
  QByteArray bytes;
  // Empty: read.
  QString refusal;
};

void PrintTo(const LimitCase& limit, std::ostream* out) { *out << limit.name; }

class MidiImportLimitTest : public ::testing::TestWithParam<LimitCase> {};

// The hostile files (200,000 tempos, 65,535 tracks, 400,000 note-ons at tick 0) are refused
// with the count they break; the counts at the limit still read.
TEST_P(MidiImportLimitTest, CountsPastTheLimitsAreRefusedWithTheirReason) {
  QString refusal = "untouched";
  const auto project = ReadMidiProject(GetParam().bytes, MidiPlacement{}, &refusal);
  if (GetParam().refusal.isEmpty()) {
    ASSERT_TRUE(project);
    EXPECT_EQ(refusal, "untouched");
  } else {
    EXPECT_FALSE(project);
    EXPECT_EQ(refusal, GetParam().refusal);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, MidiImportLimitTest,
    ::testing::Values(
        LimitCase{"tempos_200000", MidiWithTempos(200000), "速度变化数超过10000"},
        LimitCase{"tempos_10001", MidiWithTempos(kMaxMidiTempos + 1), "速度变化数超过10000"},
        LimitCase{"tempos_10000", MidiWithTempos(kMaxMidiTempos), ""},
        LimitCase{"tracks_65535", MidiWithTracks(65535), "音轨数超过10000"},
        LimitCase{"tracks_10000", MidiWithTracks(kMaxMidiTracks), ""},
        LimitCase{"note_ons_400000", MidiWithNoteOnsAtTheStart(400000),
                  "一条音轨的音符数超过10000"},
        LimitCase{"note_ons_10000", MidiWithNoteOnsAtTheStart(kMaxMidiTrackNoteOns), ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MidiImportLimits, TemposAtTheLimitAllArrive) {
  const auto project = ReadMidiProject(MidiWithTempos(kMaxMidiTempos), MidiPlacement{});
  ASSERT_TRUE(project);
  EXPECT_EQ(project->tempos.size(), kMaxMidiTempos);
}

}  // namespace
}  // namespace cantiva
