/*
 * Exports songs built in code to a MIDI file and reads that file back through a separate script,
 * so the checks rest on the written bytes rather than on the exporter's own view. The fixture's
 * Export method does the round trip in a temporary folder, and the tests compare the events as
 * lines of text. They cover track layout, tempos, lyrics, the play window, mute and solo, and
 * failure to write.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include "mido_read_back.h"
#include "song_builder.h"
#include "works/midi/midi_song_writer.h"

namespace cantiva {
namespace {

using test::NoteFields;

class MidiExport : public ::testing::Test {
 protected:
  QJsonObject Export(const Work& work) {
    const QString path = dir_.filePath("out.mid");
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_TRUE(WriteSongAsMidi(work, QFile::encodeName(path).toStdString()));
    // Hidden files are listed too, so a leftover temporary file under a dotted name would fail the
    // check.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.mid"})
        << "nothing but the file is left behind";
    return test::MidoDump(path);
  }

  QTemporaryDir dir_;
};

TEST_F(MidiExport, WritesOneNamedTrackPerPatternWithTheTemposInTheFirst) {
  auto work = test::MakeWork({{0, 120.0f}, {1920, 96.5f}});
  auto track = test::AddSingTrack(*work);
  auto verse = test::AddSingPattern(*track, 7680, 3840,
                                    {{0, 480, 60, QStringLiteral("你")}, {480, 240, 62, "hao"}});
  verse->set_name(QStringLiteral("主歌"));
  // With no pronunciation the exported lyric falls back to the note's text, 你; the second note has
  // both, and its hao3 is what gets written.
  verse->GetNote(0)->set_pronouncing(QString());
  verse->GetNote(1)->set_pronouncing("hao3");
  auto chorus = test::AddSingPattern(*track, 0, 1920, {{0, 480, 64}});
  chorus->set_name("B");

  const QJsonObject dump = Export(*work);
  EXPECT_EQ(dump["format"].toInt(), 1);
  EXPECT_EQ(dump["division"].toInt(), 480);
  ASSERT_EQ(dump["tracks"].toArray().size(), 3);
  EXPECT_EQ(test::EventLines(dump, 0), QStringList{"0 end_of_track"});
  // The tempo 96.5 becomes 60000000 / 96.5 = 621761.66, rounded to 621762 microseconds a quarter.
  // Verse notes are shifted by the pattern's 7680. A release is a note_on with velocity 0, and at
  // 8160 it comes before the note_on of the next note.
  EXPECT_EQ(test::EventLines(dump, 1),
            (QStringList{"0 track_name name=主歌", "0 set_tempo tempo=500000",
                         "0 program_change channel=0 program=0", "1920 set_tempo tempo=621762",
                         "7680 lyrics text=你", "7680 note_on channel=0 note=60 velocity=50",
                         "8160 lyrics text=hao3", "8160 note_on channel=0 note=60 velocity=0",
                         "8160 note_on channel=0 note=62 velocity=50",
                         "8400 note_on channel=0 note=62 velocity=0", "8400 end_of_track"}));
  // The chorus starts earlier in the song but was added second, and it stays second here.
  EXPECT_EQ(test::EventLines(dump, 2),
            (QStringList{"0 track_name name=B", "0 lyrics text=la",
                         "0 program_change channel=0 program=0",
                         "0 note_on channel=0 note=64 velocity=50",
                         "480 note_on channel=0 note=64 velocity=0", "480 end_of_track"}));
}

TEST_F(MidiExport, KeepsNotesInsideThePlayWindowEdgesIncludedAndLeavesOutThoseCrossingIt) {
  // The window is 1440..2400: 62 starts at its start, 65 ends at its end, 60 and 64 cross it.
  auto song = test::MakeSingSong({{0, 480, 60}, {480, 480, 62}, {960, 480, 65}, {1200, 400, 64}},
                                 960, 1920);
  // The window is set relative to the pattern: 960 + 480 = 1440, and 960 ticks on gives 2400. Note
  // 60 fills 960..1440 and note 64 fills 2160..2560.
  song.pattern->set_play_pos(480);
  song.pattern->set_play_dur(960);
  QStringList notes;
  for (const QString& line : test::EventLines(Export(*song.work), 1)) {
    if (line.contains("note_on")) notes.append(line);
  }
  EXPECT_EQ(notes, (QStringList{"1440 note_on channel=0 note=62 velocity=50",
                                "1920 note_on channel=0 note=62 velocity=0",
                                "1920 note_on channel=0 note=65 velocity=50",
                                "2400 note_on channel=0 note=65 velocity=0"}));
}

TEST_F(MidiExport, NotesOutsideEveryPlayWindowAreNothingToExport) {
  auto song = test::MakeSingSong({{0, 480, 60}}, 960, 1920);
  EXPECT_TRUE(HasNotesToExport(*song.work));
  song.pattern->set_play_pos(480);
  EXPECT_FALSE(HasNotesToExport(*song.work));
}

struct ChoiceCase {
  const char* name;
  // Per track: muted, soloed, and whether its second pattern is muted.
  struct TrackState {
    bool mute;
    bool solo;
    bool second_muted;
  };
  QList<TrackState> tracks;
  QStringList exported;
};

// Joins the parameter interface to the existing fixture; TestWithParam would bring in a second
// Test base.
class MidiExportChoice : public MidiExport, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(MidiExportChoice, ExportsTheAudibleOrSoloedTracks) {
  auto work = test::MakeWork();
  for (int i = 0; i < GetParam().tracks.size(); ++i) {
    const auto& state = GetParam().tracks[i];
    auto track = test::AddSingTrack(*work);
    track->set_mute(state.mute);
    track->set_solo(state.solo);
    for (int p = 0; p < 2; ++p) {
      auto pattern = test::AddSingPattern(*track, p * 1920, 1920, {{0, 480, 60}});
      pattern->set_name(QStringLiteral("t%1p%2").arg(i).arg(p));
      pattern->set_mute(p == 1 && state.second_muted);
    }
    test::AddSingPattern(*track, 4000, 1920);  // no notes, never exported
  }
  test::AddAudioPattern(*test::AddAudioTrack(*work), 0, 1920)->set_name("audio");
  const QJsonObject dump = Export(*work);
  QStringList names;
  const int count = static_cast<int>(dump["tracks"].toArray().size());
  // Track 0 carries no pattern, so names start at 1; when nothing is exported it is the sole track
  // and the list stays empty.
  for (int track = 1; track < count; ++track) {
    // Relies on the name being the track's first event: "0 track_name name=t1p0" gives t1p0.
    names.append(test::EventLines(dump, track).first().section('=', 1));
  }
  EXPECT_EQ(names, GetParam().exported);
  EXPECT_EQ(HasNotesToExport(*work), !GetParam().exported.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MidiExportChoice,
    ::testing::Values(
        ChoiceCase{"SoloWinsEvenWhenMuted",
                   {{false, false, false}, {true, true, true}, {false, false, false}},
                   {"t1p0"}},
        ChoiceCase{"WithoutSoloMutedAreSkipped",
                   {{true, false, false}, {false, false, true}, {false, false, false}},
                   {"t1p0", "t2p0", "t2p1"}},
        ChoiceCase{"TwoSoloTracks",
                   {{false, true, false}, {false, false, false}, {true, true, false}},
                   {"t0p0", "t0p1", "t2p0", "t2p1"}},
        ChoiceCase{"AllMutedLeaveNothing", {{true, false, false}, {true, false, true}}, {}}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST_F(MidiExport, NothingToWriteGivesOneEmptyTrack) {
  auto work = test::MakeWork();
  test::AddSingPattern(*test::AddSingTrack(*work), 0, 1920);
  const QJsonObject dump = Export(*work);
  // A single track is written as format 0, where a song with patterns gets format 1.
  EXPECT_EQ(dump["format"].toInt(), 0);
  ASSERT_EQ(dump["tracks"].toArray().size(), 1);
  EXPECT_EQ(test::EventLines(dump, 0), QStringList{"0 end_of_track"});
}

TEST_F(MidiExport, UnwritableFileFailsAndLeavesNothing) {
  auto song = test::MakeSingSong({{0, 480, 60}});
  // This folder is never made, so the open must fail, and the writer must not create the path to
  // get round that.
  const QString folder = dir_.filePath("missing");
  EXPECT_FALSE(WriteSongAsMidi(*song.work, QFile::encodeName(folder + "/a.mid").toStdString()));
  EXPECT_FALSE(QFile::exists(folder));
}

}  // namespace
}  // namespace cantiva
