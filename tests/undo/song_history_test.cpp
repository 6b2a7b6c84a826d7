#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>
#include <memory>

#include "models/module/undo_module_service.h"
#include "song_builder.h"
#include "undo_test.h"
#include "view/edit/session/song_session.h"
#include "view/undo/command/note_changed_cmd.h"
#include "view/undo/command/note_geometry_cmd.h"
#include "view/undo/command/note_lyric_cmd.h"
#include "view/undo/command/note_value_cmds.h"
#include "view/undo/command/piano_cell_command.h"
#include "view/undo/command/push_composite.h"
#include "view/undo/command/song_beat_edit_command.h"
#include "view/undo/command/song_mark_edit_cmd.h"
#include "view/undo/command/song_tempo_edit_command.h"
#include "view/undo/command/song_tone_edit_command.h"

namespace cantiva::test {
namespace {

// A step that changes nothing, with the transport flags a case gives it.
class FlaggedStep : public CvUndoCmd {
 public:
  FlaggedStep(bool need_shut_down_ai, bool need_shut_down_play)
      : CvUndoCmd(nullptr, need_shut_down_ai, need_shut_down_play) {
    setText(QStringLiteral("步骤"));
  }
};

// A step that has another step pushed when it is undone, or when it is redone after its push,
// as a stroke that the step's pattern switch ends pushes its own.
class PushingStep : public QUndoCommand {
 public:
  explicit PushingStep(bool on_redo) : on_redo_(on_redo) { setText(QStringLiteral("切换")); }
  void undo() override {
    if (!on_redo_) PushOther();
  }
  void redo() override {
    // QUndoStack calls redo() once as part of the push itself. The flag skips that call, so only a
    // redo after an undo pushes the other step.
    if (on_redo_ && pushed_) PushOther();
    pushed_ = true;
  }

 private:
  // Goes through the session and not straight to the stack, so the tests cover what the session
  // does with a push that arrives in the middle of a move.
  static void PushOther() { SongSession::instance()->Push(new FlaggedStep(true, false)); }

  bool on_redo_;
  bool pushed_ = false;
};

// The song's history with no history dock: the session and the transport alone react to it.
class SongHistoryTest : public UndoTest {
 protected:
  SongHistoryTest() {
    const auto track = AddSingTrack(work());
    pattern_ = AddSingPattern(*track, 0, 1920, {{0, 480, 60}});
    OpenCurrentWork();
    // The note commands are built on piano_, so the pattern is open in it before a test body makes
    // one.
    piano_.Open(track, pattern_);
  }

  // A tempo edit from 120 to `bpm` BPM at tick 0.
  static QUndoCommand* TempoEdit(Work& work, float bpm) {
    // The state is recorded on both sides of the edit: true takes it before, false after. The work
    // already has the new tempo when the command is returned, and the push applies it once more.
    // The caller owns the command until it pushes it.
    auto* command = new SongTempoEditCommand;
    command->RecordData(true);
    work.ModifyTempo(0, bpm);
    command->RecordData(false);
    return command;
  }
  // Ticks 960 to 1440, clear of the pattern's own note at 0 to 480.
  QUndoCommand* NoteAdd() { return new NoteChangedCmd(&piano_, MakeNote({960, 480, 62})); }

  std::shared_ptr<SingPattern> pattern_;
};

TEST_F(SongHistoryTest, EachCommandClassCarriesItsTransportFlags) {
  const auto note = pattern_->GetNote(0);
  const struct {
    const char* name;
    // The table holds factories, so a command exists only during its own round of the loop.
    std::function<CvUndoCmd*()> make;
    bool ai;
    bool play;
  } cases[] = {
      {"tempo", [] { return new SongTempoEditCommand; }, true, true},
      {"beat", [] { return new SongBeatEditCommand; }, false, false},
      {"tone", [] { return new SongToneEditCommand; }, false, false},
      {"mark", [] { return new SongMarkEditCmd; }, false, false},
      {"cell", [] { return new PianoCellCommand(8, 16); }, false, false},
      {"note", [&] { return new NoteChangedCmd(&piano_, note); }, true, false},
      {"geometry", [&] { return new NoteGeometryCmd(&piano_, note); }, true, false},
      {"lyric", [&] { return new NoteLyricCmd(&piano_, note); }, true, false},
      {"consonant", [&] { return new NoteConsonantCmd(&piano_, note); }, true, false},
      {"breath", [&] { return new NoteSpCmd(&piano_, note); }, true, false},
      {"tone number", [&] { return new NoteToneCmd(&piano_, note); }, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // These commands are never pushed, so no stack takes ownership of them and the test has to
    // delete them.
    std::unique_ptr<CvUndoCmd> command(c.make());
    EXPECT_EQ(command->need_shut_down_ai(), c.ai);
    EXPECT_EQ(command->need_shut_down_play(), c.play);
  }
}

TEST_F(SongHistoryTest, WithoutADockAnUndoPausesAndInterruptsAsTheUndoneCommandAsks) {
  const struct {
    bool ai;
    bool play;
  } cases[] = {{false, true}, {true, false}, {true, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "ai " << c.ai << " play " << c.play);
    Push(new FlaggedStep(c.ai, c.play));
    // The push may react as well, so the counts are read after it and only the undo's share is
    // compared. The step of the previous round is undone by then, and the next push drops it from
    // the stack.
    const int pauses_before = pauses();
    const int interrupts_before = interrupts();
    Undo();
    EXPECT_EQ(pauses() - pauses_before, c.play ? 1 : 0);
    EXPECT_EQ(interrupts() - interrupts_before, c.ai ? 1 : 0);
  }
}

TEST_F(SongHistoryTest, APushReactsToTheCommandApplied) {
  Push(TempoEdit(work(), 60.0f));
  EXPECT_EQ(pauses(), 1);
  EXPECT_EQ(interrupts(), 1);

  // With playback running, a note edit raises interrupts from 1 to 2 but leaves pauses at 1, so
  // the song plays on.
  control_.set_play(true);
  Push(NoteAdd());
  EXPECT_EQ(pauses(), 1);
  EXPECT_EQ(interrupts(), 2);
  EXPECT_TRUE(control_.is_playing());
}

TEST_F(SongHistoryTest, ACompositeIsOneEntryAndItsFirstChildDecides) {
  // The first child is a plain QUndoCommand without transport flags. The composite then interrupts
  // but does not pause, although the tempo command behind it asks for a pause.
  auto* plain_first = new QUndoCommand(QStringLiteral("导入"));
  new QUndoCommand(plain_first);
  new SongTempoEditCommand(plain_first);
  EXPECT_TRUE(PushComposite(plain_first));
  EXPECT_EQ(pauses(), 0);
  EXPECT_EQ(interrupts(), 1);

  // With the tempo command in front, the same two kinds of children do pause: pauses go from 0 to
  // 1 and interrupts from 1 to 2.
  auto* tempo_first = new QUndoCommand(QStringLiteral("导入轨道"));
  new SongTempoEditCommand(tempo_first);
  new QUndoCommand(tempo_first);
  EXPECT_TRUE(PushComposite(tempo_first));
  EXPECT_EQ(pauses(), 1);
  EXPECT_EQ(interrupts(), 2);

  // A composite without children is refused and leaves no entry, so the history below still has
  // two texts.
  EXPECT_FALSE(PushComposite(new QUndoCommand(QStringLiteral("空"))));
  EXPECT_EQ(HistoryTexts(), (QStringList{"导入", "导入轨道"}));
}

// The command undone decides, not the one below it.
TEST_F(SongHistoryTest, AnUndoReactsToTheCommandUndone) {
  Push(NoteAdd());
  Push(new PianoCellCommand(8, 16));
  // This is 1, from the note alone, as the cell command asks for nothing. Undoing the cell command
  // must keep it at 1 even though the note lies below it; undoing the note makes it 2 and redoing
  // the note 3.
  const int after_pushes = interrupts();

  Undo();
  EXPECT_EQ(interrupts(), after_pushes);
  Undo();
  EXPECT_EQ(interrupts(), after_pushes + 1);
  EXPECT_EQ(pauses(), 0);

  Redo();
  EXPECT_EQ(interrupts(), after_pushes + 2);
}

TEST_F(SongHistoryTest, ACommandPushedDuringAnUndoOrRedoGoesOnTopOnceTheMoveIsDone) {
  Push(new PianoCellCommand(8, 16));
  Push(new PushingStep(/*on_redo=*/false));
  // The undo takes the index from 2 to 1, and the step pushed meanwhile then replaces the undone
  // entry, so the index is 2 again with a new text on top.
  Undo();
  EXPECT_EQ(HistoryTexts(), (QStringList{"编辑分割", "步骤"}));
  EXPECT_EQ(index(), 2);

  Push(new PushingStep(/*on_redo=*/true));
  Undo();
  // The undo goes from 3 to 2 and the redo back to 3. The step pushed during the redo follows as
  // entry 4, and the redone entry stays below it.
  Redo();
  EXPECT_EQ(HistoryTexts(), (QStringList{"编辑分割", "步骤", "切换", "步骤"}));
  EXPECT_EQ(index(), 4);
}

TEST_F(SongHistoryTest, UndoingTheOnlyCommandStillPausesAndInterrupts) {
  Push(TempoEdit(work(), 60.0f));
  // The index reaches 0, where no entry is left to read flags from, so the reaction has to come
  // from the command just undone: one from the push and one from the undo.
  Undo();
  EXPECT_EQ(index(), 0);
  EXPECT_EQ(pauses(), 2);
  EXPECT_EQ(interrupts(), 2);
}

TEST_F(SongHistoryTest, UndoAndRedoChangeNothingWhileEditingIsLocked) {
  Push(new PianoCellCommand(8, 16));
  Push(TempoEdit(work(), 60.0f));
  Undo();
  // Preparing MIDI input is what locks editing here. At this point the tempo edit is undone, so
  // the index is 1, the tempo is 120, and the two pauses come from its push and its undo.
  control_.set_prepare_midi_input(true);
  ASSERT_FALSE(control_.can_operate());

  Undo();
  Redo();

  EXPECT_EQ(index(), 1);
  EXPECT_EQ(work().GetTempoByIndex(0)->tempo(), 120.0f);
  EXPECT_EQ(pauses(), 2);
  control_.set_prepare_midi_input(false);
}

TEST_F(SongHistoryTest, AClearEmptiesTheHistoryWithoutAReaction) {
  Push(TempoEdit(work(), 60.0f));
  Push(new PianoCellCommand(8, 16));
  // Leaves one command to undo and one to redo, so the clear has to turn both abilities off.
  Undo();
  UndoModuleService* bus = UndoModuleService::instance();
  QSignalSpy occurs(bus, &UndoModuleService::OccursChanged);
  QSignalSpy can_undo(bus, &UndoModuleService::CanUndoChanged);
  QSignalSpy can_redo(bus, &UndoModuleService::CanRedoChanged);

  emit bus->ClearUndoStack();

  EXPECT_EQ(stack().count(), 0);
  ASSERT_EQ(occurs.count(), 1);
  EXPECT_EQ(occurs.at(0).at(0).toInt(), 0);
  // Only the last value is checked, because the signal may come more than once on the way to the
  // empty stack.
  ASSERT_FALSE(can_undo.isEmpty());
  EXPECT_FALSE(can_undo.last().at(0).toBool());
  ASSERT_FALSE(can_redo.isEmpty());
  EXPECT_FALSE(can_redo.last().at(0).toBool());
  // The single pause and interrupt date from the tempo push; the cell command and its undo add
  // none, and neither does the clear.
  EXPECT_EQ(pauses(), 1);
  EXPECT_EQ(interrupts(), 1);
}

TEST_F(SongHistoryTest, OpeningAWorkLeavesTheHistoryEmpty) {
  Push(new PianoCellCommand(8, 16));
  ASSERT_TRUE(can_undo());
  OpenCurrentWork();
  EXPECT_TRUE(HistoryTexts().isEmpty());
  EXPECT_FALSE(can_undo());
  EXPECT_FALSE(can_redo());
}

}  // namespace
}  // namespace cantiva::test
