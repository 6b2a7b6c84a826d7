/*
 * Checks which notes CvMidiIo finds to export and what it reads back from the files it writes. The
 * fixture opens a new work in its own works centre, makes that centre the current instance and
 * removes the tracks, so each test starts empty and fills the work itself. Files go to a temporary
 * folder.
 */
#include "models/midi/cv_midi_io.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "models/work/song_fixture_access.h"
#include "models/work/user_work_center.h"
#include "song_builder.h"
#include "util/scoped_instance_override.h"
#include "works/bean/track/audio_track.h"

namespace cantiva {
namespace {

// CvMidiIo works on the front work of the works centre.
class CvMidiIoTest : public ::testing::Test {
 protected:
  CvMidiIoTest() {
    works_.OpenWork(UserWorkCenter::New, 0, QString());
    // The work arrives through the event loop. A constructor cannot use ASSERT, so the tests check
    // work_ before they use it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return works_.GetCurWork() != nullptr; }, 10000));
    work_ = SongFixtureAccess::CurrentWork(works_);
    while (work_ && work_->TrackSize() > 0) work_->RemoveTrack(0);
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }

  UserWorkCenter works_;
  // Declared after works_: the override is in place before the constructor body opens a work, and
  // it ends before the centre it points to.
  ScopedInstanceOverride<UserWorkCenter> scoped_works_{&works_};
  std::shared_ptr<Work> work_;
  QTemporaryDir dir_;
};

TEST_F(CvMidiIoTest, HasNoteInfoOnlyWithANoteTheFileWouldGet) {
  ASSERT_TRUE(work_);
  EXPECT_FALSE(CvMidiIo::checkHasNoteInfo());
  // Neither an audio pattern nor an empty sing pattern counts as a note.
  test::AddAudioPattern(*test::AddAudioTrack(*work_), 0, 1920);
  auto track = test::AddSingTrack(*work_);
  auto pattern = test::AddSingPattern(*track, 0, 1920);
  EXPECT_FALSE(CvMidiIo::checkHasNoteInfo());
  pattern->AddNote(test::MakeNote({0, 480, 60}));
  EXPECT_TRUE(CvMidiIo::checkHasNoteInfo());
  track->set_mute(true);
  EXPECT_FALSE(CvMidiIo::checkHasNoteInfo()) << "a muted track is not exported";
  track->set_mute(false);
  pattern->set_mute(true);
  EXPECT_FALSE(CvMidiIo::checkHasNoteInfo()) << "a muted pattern is not exported";
}

TEST_F(CvMidiIoTest, ExportsTheFrontWorkAndReadsItBackClippedAtItsFirstTempo) {
  ASSERT_TRUE(work_);
  work_->ClearTempo();
  work_->AddTempo(0, 60.0f);
  test::AddSingPattern(*test::AddSingTrack(*work_), 0, 3840, {{960, 960, 65}, {2880, 480, 67}});
  const QString path = Path("曲.mid");
  ASSERT_TRUE(CvMidiIo::exportMidi(path));

  // At the song's 60 BPM the file's ticks halve: notes at 480..960 and 1440..1680 from pos 100,
  // inside the window [500, 1500] only the first.
  const auto project = CvMidiIo::praseMidi(path, 100, 500, 1500, true);
  ASSERT_TRUE(project);
  ASSERT_EQ(project->patterns.size(), 1);
  const auto& pattern = project->patterns[0];
  EXPECT_EQ(pattern->real_pos(), 500);
  ASSERT_EQ(pattern->NoteCount(), 1);
  // The note starts at 100 + 480 = 580, which is 80 after the clipped pattern's start at 500.
  EXPECT_EQ(pattern->GetNote(0)->pos(), 80);
  EXPECT_EQ(pattern->GetNote(0)->dur(), 480);
  EXPECT_EQ(pattern->GetNote(0)->pitch(), 65);

  const auto unclipped = CvMidiIo::praseMidi(path, 100, 500, 1500, false);
  ASSERT_TRUE(unclipped);
  // Without clipping the window has no effect: the pattern stays at 100 and keeps both notes.
  EXPECT_EQ(unclipped->patterns[0]->real_pos(), 100);
  EXPECT_EQ(unclipped->patterns[0]->NoteCount(), 2);
}

TEST_F(CvMidiIoTest, UnreadableFilesGiveNothing) {
  EXPECT_EQ(CvMidiIo::praseMidi(Path("missing.mid"), 0, 0, 0, false), nullptr);
  QFile text(Path("text.mid"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a midi file");
  text.close();
  EXPECT_EQ(CvMidiIo::praseMidi(Path("text.mid"), 0, 0, 0, false), nullptr);
  // The folder does not exist, so the file cannot be created.
  EXPECT_FALSE(CvMidiIo::exportMidi(Path("missing/a.mid")));
}

}  // namespace
}  // namespace cantiva
