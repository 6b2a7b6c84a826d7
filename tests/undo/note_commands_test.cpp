/*
 * Checks the undo commands that change single notes and the snap grid: their effect on the model,
 * the calls they make to the piano roll, and their undo. Each test gives a command its old and new
 * values and pushes it, which applies it at once, so the values must be set before the push. The
 * recording roll keeps the calls it receives, and tests clear that list and the dirty flag when
 * they want to see the effect of the undo alone.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "models/module/track_module_service.h"
#include "song_builder.h"
#include "undo_test.h"
#include "view/undo/command/note_changed_cmd.h"
#include "view/undo/command/note_geometry_cmd.h"
#include "view/undo/command/note_lyric_cmd.h"
#include "view/undo/command/note_value_cmds.h"
#include "view/undo/command/piano_cell_command.h"

namespace cantiva::test {
namespace {

using Kind = RecordingPianoState::Kind;

// The first pattern is open in the roll and has two notes that touch at 480 without overlapping.
// The second exists so that a test can open another pattern between a push and its undo.
class NoteCommandsTest : public UndoTest {
 protected:
  NoteCommandsTest() {
    track_ = AddSingTrack(work());
    pattern_ = AddSingPattern(*track_, 0, 1920, {{0, 480, 60}, {480, 480, 62}});
    other_ = AddSingPattern(*track_, 3840, 1920);
    OpenCurrentWork();
    piano_.Open(track_, pattern_);
  }

  QList<int> Positions() const {
    QList<int> positions;
    for (const auto& note : pattern_->notes()) positions.append(note->pos());
    return positions;
  }

  std::shared_ptr<SingTrack> track_;
  std::shared_ptr<SingPattern> pattern_;
  std::shared_ptr<SingPattern> other_;
};

TEST_F(NoteCommandsTest, ANoteAddedPastTheEndLengthensThePatternAndItsUndoKeepsTheLength) {
  // The note ends at 1800 + 480 = 2280, beyond the 1920 ticks of the pattern, so adding it has to
  // lengthen the pattern. Undo takes the note out but leaves the length at 2280.
  const auto note = MakeNote({1800, 480, 64});
  Push(new NoteChangedCmd(&piano_, note));
  EXPECT_EQ(pattern_->real_dur(), 2280);
  EXPECT_TRUE(pattern_->ContainNote(note));
  const auto added = piano_.Calls(Kind::kAddItem);
  ASSERT_EQ(added.size(), 1);
  EXPECT_EQ(added.at(0).note, note);
  EXPECT_TRUE(added.at(0).select);
  EXPECT_EQ(HistoryTexts(), QStringList{"添加音符"});

  Undo();
  EXPECT_FALSE(pattern_->ContainNote(note));
  EXPECT_EQ(pattern_->real_dur(), 2280);
  EXPECT_EQ(piano_.Calls(Kind::kRemoveItem).size(), 1);
}

TEST_F(NoteCommandsTest, ARemovalIsANoteChangeWithTheSameText) {
  const auto note = pattern_->GetNote(0);
  auto* command = new NoteChangedCmd(&piano_, note);
  // Saying that the note existed before turns the command round: the push removes it and the undo
  // puts the same object back.
  command->SetBeforeExist(true);
  Push(command);
  EXPECT_FALSE(pattern_->ContainNote(note));
  EXPECT_EQ(HistoryTexts(), QStringList{"添加音符"});
  Undo();
  EXPECT_EQ(pattern_->GetNote(0), note);
}

TEST_F(NoteCommandsTest, AnUndoWhileAnotherPatternIsOpenReturnsToTheCommandsPattern) {
  const auto note = pattern_->GetNote(1);
  auto* command = new NoteLyricCmd(&piano_, note);
  command->SetBefore("啦", "la");
  command->SetAfter("哦", "o");
  Push(command);
  // The roll now shows another pattern. Undo must first switch it back, or the change would be
  // made out of the user's sight.
  piano_.Open(track_, other_);
  piano_.calls.clear();
  pattern_->set_dirty(false);
  QSignalSpy selected(TrackModuleService::instance(),
                      &TrackModuleService::SnSwitchPatternSelectedByPianoUndoCmd);

  Undo();

  const auto switched = piano_.Calls(Kind::kSwitch);
  ASSERT_EQ(switched.size(), 1);
  EXPECT_EQ(switched.at(0).pattern, pattern_);
  EXPECT_EQ(piano_.track(), track_);
  // The track view learns of the switch through this signal, so that its selection can follow the
  // roll.
  ASSERT_EQ(selected.count(), 1);
  EXPECT_EQ(selected.at(0).at(0).value<std::shared_ptr<const SingPattern>>(), pattern_);
  EXPECT_TRUE(pattern_->dirty());
  EXPECT_EQ(note->lyric(), "啦");
  EXPECT_EQ(note->pronouncing(), "la");
}

TEST_F(NoteCommandsTest, MovesKeepTheNotesSortedWithFreshValidityCodes) {
  const auto first = pattern_->GetNote(0);
  auto* command = new NoteGeometryCmd(&piano_, first);
  command->SetBefore(0, 480, 60);
  // The note moves behind its neighbour at 480, so the list has to be sorted again. Pitch 200 is
  // out of range, but the note is kept and marked, not rejected. Its end at 2160 lengthens the
  // pattern.
  command->SetAfter(1680, 480, 200);
  Push(command);
  EXPECT_EQ(Positions(), (QList<int>{480, 1680}));
  EXPECT_EQ(first->invalid_type(), Note::kPitchOutOfRange);
  EXPECT_EQ(pattern_->real_dur(), 2160);
  EXPECT_EQ(piano_.Calls(Kind::kSyncItem).size(), 1);

  Undo();
  EXPECT_EQ(Positions(), (QList<int>{0, 480}));
  EXPECT_TRUE(first->is_valid());
  EXPECT_EQ(pattern_->real_dur(), 2160);
}

TEST_F(NoteCommandsTest, ALyricChangeKeepsTheValidityCodes) {
  const auto note = pattern_->GetNote(0);
  // Set by hand although the notes do not overlap. Recomputing the codes would clear it, so its
  // survival shows that a lyric change does not recompute them.
  note->set_invalid_type(Note::kOverlap);
  auto* command = new NoteLyricCmd(&piano_, note);
  command->SetAfter("哦", "o");
  Push(command);
  EXPECT_EQ(note->lyric(), "哦");
  EXPECT_EQ(note->invalid_type(), Note::kOverlap);
}

TEST_F(NoteCommandsTest, AConsonantUndoRestoresTheLengthAndLeavesTheRapPairReset) {
  const auto note = pattern_->GetNote(0);
  note->set_user_consonant_len(30);
  note->set_rap_ctrl_info({0.5f, 0.25f});
  auto* command = new NoteConsonantCmd(&piano_, note);
  command->SetBefore(30);
  command->SetAfter(90);
  Push(command);
  EXPECT_EQ(note->user_consonant_len(), 90);
  // Set again after the push, so that the reset seen below can only come from the undo. The pair
  // is not part of what the command restores.
  note->set_rap_ctrl_info({0.5f, 0.25f});

  Undo();
  EXPECT_EQ(note->user_consonant_len(), 30);
  EXPECT_EQ(note->rap_ctrl_info(), std::make_pair(-1.0f, -1.0f));
}

TEST_F(NoteCommandsTest, BreathAndToneCommandsWriteTheirValue) {
  const auto note = pattern_->GetNote(0);
  auto* breath = new NoteSpCmd(&piano_, note);
  breath->SetBefore(note->user_sp_len());
  breath->SetAfter(120);
  auto* tone = new NoteToneCmd(&piano_, note);
  tone->SetBefore(note->tone());
  tone->SetAfter(3);
  // Read before the pushes, since a pushed command has already changed the note.
  const int breath_before = note->user_sp_len();
  const int tone_before = note->tone();
  Push(breath);
  Push(tone);
  EXPECT_EQ(note->user_sp_len(), 120);
  EXPECT_EQ(note->tone(), 3);
  // The undos run in reverse order, first the tone and then the breath.
  Undo();
  Undo();
  EXPECT_EQ(note->user_sp_len(), breath_before);
  EXPECT_EQ(note->tone(), tone_before);
}

TEST_F(NoteCommandsTest, ASnapGridUndoRestoresTheDivisionWithoutTouchingThePiano) {
  work().set_piano_cells(8);
  Push(new PianoCellCommand(8, 16));
  EXPECT_EQ(work().piano_cells(), 16);
  pattern_->set_dirty(false);
  piano_.calls.clear();
  QSignalSpy state(&control_, &AudioControl::StateChanged);

  Undo();

  EXPECT_EQ(work().piano_cells(), 8);
  // The grid belongs to the work and not to a pattern: undo announces one state change, calls
  // nothing on the roll and leaves the pattern unmarked.
  EXPECT_EQ(state.count(), 1);
  EXPECT_TRUE(piano_.calls.isEmpty());
  EXPECT_FALSE(pattern_->dirty());
  EXPECT_EQ(HistoryTexts(), QStringList{"编辑分割"});
}

}  // namespace
}  // namespace cantiva::test
