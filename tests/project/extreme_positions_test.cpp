// Project files whose positions, lengths and time signatures reach the ends of the int range:
// they open (or are refused as damaged), and every song-wide pass over them stays defined,
// which the sanitizer build checks.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <climits>
#include <functional>

#include "ai/engine/score_util.h"
#include "ai/engine/split_util.h"
#include "song_fixture.h"
#include "works/bean/note/note.h"
#include "works/project/project_file_manager.h"

namespace cantiva {
namespace {

using test::AddSingTrack;
using test::FirstSingPattern;
using test::MinimalModel;
using test::PatternMessage;

// The start counts from the clip rather than from the song, so a case can leave the int range
// through the clip's position, the note's start or its width.
void AddNote(proto::SingingPattern* pattern, int start, int width) {
  proto::Note* note = pattern->add_note_list();
  note->set_start_pos(start);
  note->set_width_pos(width);
  note->set_key_index(60);
  note->set_lyric("la");
}

struct Case {
  const char* name;
  // Runs on a fresh minimal model in each round of the loop, so one case cannot affect the next.
  std::function<void(proto::AppModel&)> craft;
  // Validity codes of the opened pattern's notes.
  std::vector<int> codes;
};

// Everything the editor runs over a whole song after opening it.
void RunSongPasses(const std::shared_ptr<Work>& work) {
  // No result is compared below: a pass succeeds by finishing without an undefined operation.
  work->MarkAllNotes();
  work->ComputeNoteRapPitch();
  work->AutoInsertBr();
  work->ResetParams();
  work->GetMaxPlayTime();
  work->GetDefaultExportRange();
  // Both ends of int, the step across zero, and 1920, which is one 4/4 bar at 480 ticks a beat.
  for (const int tick : {INT_MIN, -1, 0, 1920, INT_MAX}) {
    work->GetBarIndexByTick(tick);
    work->GetBeatByTick(tick);
    work->GetToneByTick(tick);
    // The same numbers serve as bar indexes here, so negative and huge indexes are tried as well
    // as ticks.
    work->GetTickByBarIndex(tick);
  }
  for (int i = 0; i < work->BeatSize(); ++i) {
    work->GetBeatTick(work->GetBeatByIndex(i));
    work->GetPerBarTicks(work->GetBeatByIndex(i));
  }
  // Preparation for synthesis, as the rendering pipeline runs it on every singing pattern.
  for (const auto& pattern : work->GetAllSingPattern()) {
    const auto score = ScoreUtil::ParseScore(work, pattern);
    // A null score is skipped, as there is then nothing to split into fragments.
    if (score) SplitUtil::TransferFragment(score, SplitUtil::SplitFragment(score));
  }
}

TEST(ExtremePositionsTest, CraftedFilesOpenAndEverySongPassStaysDefined) {
  const Case cases[] = {
      {"note at 2147483000 with width 2147483647",
       [](proto::AppModel& model) {
         // The note starts 647 ticks below INT_MAX and would end at 4294966647, which an int
         // cannot hold.
         proto::SingingPattern pattern = PatternMessage(0, 1000);
         AddNote(&pattern, 2147483000, INT_MAX);
         AddSingTrack(&model, pattern);
       },
       {Note::kOutsidePlayRange}},
      {"clip with play_dur 2147483000",
       [](proto::AppModel& model) {
         // The clip would play until 5000 + 2147483000 = 2147488000, which is 4353 beyond INT_MAX.
         // Its note covers the first 480 ticks and so stays valid.
         proto::SingingPattern pattern = PatternMessage(5000, 1000);
         pattern.set_play_dur(2147483000);
         AddNote(&pattern, 0, 480);
         AddSingTrack(&model, pattern);
       },
       {Note::kValid}},
      {"clip at -2147483000 with a note before it",
       [](proto::AppModel& model) {
         // The first note would start at tick -2147485000, which is 1352 below INT_MIN. The second
         // starts with the clip and stays valid.
         proto::SingingPattern pattern = PatternMessage(-2147483000, 2000);
         AddNote(&pattern, -2000, 1000);
         AddNote(&pattern, 0, 480);
         AddSingTrack(&model, pattern);
       },
       {Note::kOutsidePlayRange, Note::kValid}},
      {"time signature 2147483647/1",
       [](proto::AppModel& model) {
         // A bar of 2147483647 whole notes has a length in ticks far beyond int, and the next
         // signature sits on the last tick an int can hold.
         proto::SongBeat* beat = model.add_beat_list();
         beat->mutable_beat_size()->set_numerator(INT_MAX);
         beat->mutable_beat_size()->set_denominator(1);
         proto::SongBeat* late = model.add_beat_list();
         late->set_pos(INT_MAX);
         late->mutable_beat_size()->set_numerator(4);
         late->mutable_beat_size()->set_denominator(4);
         model.add_tone_list()->set_tone("D大调");
         proto::SingingPattern pattern = PatternMessage(0, 1000);
         AddNote(&pattern, 0, 480);
         AddSingTrack(&model, pattern, true);
       },
       {Note::kValid}},
  };
  const QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    proto::AppModel model = MinimalModel();
    c.craft(model);
    WorksParseError error(WorksParseError::kNoError);
    const auto work = ProjectFileManager().ParseNewWorkFile(model.SerializeAsString(), &error);
    // A failed ASSERT leaves the whole test, so the cases after it do not run.
    ASSERT_TRUE(work) << error.code();
    const auto pattern = FirstSingPattern(*work);
    ASSERT_TRUE(pattern);
    // The sizes must agree before the loop below indexes the notes by the expected codes.
    ASSERT_EQ(pattern->notes().size(), static_cast<qsizetype>(c.codes.size()));
    for (size_t i = 0; i < c.codes.size(); ++i) {
      EXPECT_EQ(pattern->notes()[i]->invalid_type(), c.codes[i]) << i;
    }
    // The passes run before the song is saved, so whatever they changed has to survive writing and
    // reading too.
    RunSongPasses(work);
    const QString path = dir.filePath("saved.mela3");
    ASSERT_TRUE(ProjectFileManager().WriteWorkFile(work, path));
    EXPECT_TRUE(ProjectFileManager().ParseNewWorkFile(path, &error)) << error.code();
  }
}

// Checks the value of a breath at the low end of the range, where the table above only checks that
// AutoInsertBr finishes.
TEST(ExtremePositionsTest, BreathBeforeAClipNearTheStartOfTheRangeIsBounded) {
  proto::AppModel model = MinimalModel();
  proto::SingingPattern pattern = PatternMessage(-2147483000, 2000);
  AddNote(&pattern, -2000, 1000);
  AddNote(&pattern, 0, 480);
  AddSingTrack(&model, pattern);
  WorksParseError error(WorksParseError::kNoError);
  const auto work = ProjectFileManager().ParseNewWorkFile(model.SerializeAsString(), &error);
  ASSERT_TRUE(work);
  work->AutoInsertBr();
  // The breath would start before the first tick a position can hold; it is cut there.
  EXPECT_EQ(FirstSingPattern(*work)->notes()[1]->ai_sp_len(), -2147483000 - INT_MIN);
}

}  // namespace
}  // namespace cantiva
