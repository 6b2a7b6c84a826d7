#include <gtest/gtest.h>

#include <QByteArray>

#include "hostile_midi_files.h"
#include "works/midi/midi_song_reader.h"

namespace cantiva {
namespace {

using test::MidiWithALongNoteInEachOfTracks;
using test::MidiWithANoteInEachOfTracks;
using test::MidiWithNoteOnsAtTheStart;
using test::MidiWithProgramChanges;
using test::MidiWithReleasesUnderSoundingNotes;
using test::MidiWithTempos;
using test::MidiWithTemposOverTracks;
using test::MidiWithTracks;

struct LimitCase {
  const char* name;
  QByteArray bytes;
  // Empty: read.
  QString refusal;
};

void PrintTo(const LimitCase& limit, std::ostream* out) { *out << limit.name; }

class MidiImportLimitTest : public ::testing::TestWithParam<LimitCase> {};

// The hostile files (200,000 tempos, 65,535 or 9,999 tracks, 400,000 note-ons at tick 0, a
// million program changes) are refused with the count they break; the counts at the limit
// still read. Tempos count over the whole file, however the tracks share them.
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
        LimitCase{"tempos_200000", MidiWithTempos(200000), "速度变化数超过9999"},
        LimitCase{"tempos_over", MidiWithTempos(kMaxMidiTempos + 1), "速度变化数超过9999"},
        LimitCase{"tempos_at", MidiWithTempos(kMaxMidiTempos), ""},
        LimitCase{"tempos_over_in_two_tracks", MidiWithTemposOverTracks(kMaxMidiTempos + 1, 2),
                  "速度变化数超过9999"},
        LimitCase{"tempos_over_in_five_tracks", MidiWithTemposOverTracks(kMaxMidiTempos + 1, 5),
                  "速度变化数超过9999"},
        LimitCase{"tempos_at_in_two_tracks", MidiWithTemposOverTracks(kMaxMidiTempos, 2), ""},
        LimitCase{"tracks_65535", MidiWithTracks(65535), "音轨数超过256"},
        LimitCase{"tracks_9999_of_a_note", MidiWithANoteInEachOfTracks(9999), "音轨数超过256"},
        LimitCase{"tracks_over", MidiWithANoteInEachOfTracks(kMaxMidiTracks + 1), "音轨数超过256"},
        LimitCase{"tracks_at", MidiWithANoteInEachOfTracks(kMaxMidiTracks), ""},
        LimitCase{"note_ons_400000", MidiWithNoteOnsAtTheStart(400000),
                  "一条音轨的音符数超过10000"},
        LimitCase{"note_ons_over", MidiWithNoteOnsAtTheStart(kMaxMidiTrackNoteOns + 1),
                  "一条音轨的音符数超过10000"},
        LimitCase{"note_ons_at", MidiWithNoteOnsAtTheStart(kMaxMidiTrackNoteOns), ""},
        LimitCase{"events_over", MidiWithProgramChanges(kMaxMidiEvents + 1), "事件数超过1000000"},
        LimitCase{"events_at", MidiWithProgramChanges(kMaxMidiEvents), ""},
        // The file's 480 ticks a quarter are the song's, so its ticks are the pattern's.
        LimitCase{"pattern_too_long",
                  MidiWithALongNoteInEachOfTracks(1, static_cast<int>(kMaxPatternTicks) + 1),
                  "一条音轨的时长超过上限"},
        LimitCase{"patterns_too_long_together",
                  MidiWithALongNoteInEachOfTracks(3, static_cast<int>(kMaxSongCurveTicks / 3) + 1),
                  "音轨的总时长超过上限"},
        LimitCase{"releases_over", MidiWithReleasesUnderSoundingNotes(10000, kMaxMidiEvents),
                  "事件数超过1000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MidiImportLimits, TemposAtTheLimitAllArrive) {
  for (int tracks : {1, 3}) {
    const auto project =
        ReadMidiProject(MidiWithTemposOverTracks(kMaxMidiTempos, tracks), MidiPlacement{});
    ASSERT_TRUE(project);
    EXPECT_EQ(project->tempos.size(), kMaxMidiTempos) << tracks << " tracks";
  }
}

// Each of the 10,000 notes that come to sound together begins a note of the line; the unpaired
// releases under them find no sounding note of their length, however many sound.
TEST(MidiImportLimits, ReleasesUnderManySoundingNotesAtTheEventLimitRead) {
  constexpr int kSounding = 10000;
  // Two events a note, the end of track, and the releases up to the limit.
  constexpr int kReleases = kMaxMidiEvents - 2 * kSounding - 1;
  const auto project =
      ReadMidiProject(MidiWithReleasesUnderSoundingNotes(kSounding, kReleases), MidiPlacement{});
  ASSERT_TRUE(project);
  ASSERT_EQ(project->patterns.size(), 1);
  EXPECT_EQ(project->patterns[0]->NoteCount(), kSounding);
}

}  // namespace
}  // namespace cantiva
