/*
 * Exercises copy, paste, clone and split on notes, patterns, tracks and a whole work, checking the
 * model, the view states and the undo history after each. The fixtures build tracks and patterns
 * in the work, open it, and then hand the clipboard what is copied. A test moves the play cursor
 * or selects tracks to choose the target, calls the clipboard, and undoes the result where that
 * matters. Refused operations return false and add nothing to the history. The last tests leave
 * the model and check which operations the focused area and the registered predicates allow.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <utility>

#include "song_builder.h"
#include "undo_test.h"
#include "view/undo/clipboard/cv_clip_board.h"
#include "works/project/project_limits.h"

namespace cantiva::test {
namespace {

class ClipboardTest : public UndoTest {
 protected:
  // 76800 ticks are 80 s at 120 BPM, so each cursor position and pasted pattern in these tests
  // lies well inside the work.
  ClipboardTest() { work().set_duration(4 * 19200); }

  // Tests think in ticks, while the control keeps the play time in seconds. The work's own
  // conversion is used, so tick 1920 becomes 2 s at 120 BPM.
  void Cursor(int tick) { control_.set_cur_play_time(work().TickToSeconds(tick)); }
  // Gives null for a track that is not a SingTrack. Callers such as Patterns dereference the
  // result at once, so they must pass the index of a singing track.
  std::shared_ptr<SingTrack> SingTrackAt(int index) const {
    return std::dynamic_pointer_cast<SingTrack>(work_->GetTrackByIndex(index));
  }
  // Reads the positions in stored order without sorting them, so a comparison also proves that the
  // pattern keeps its notes sorted. Positions count from the pattern's start.
  static QList<int> Positions(const SingPattern& pattern) {
    QList<int> positions;
    for (const auto& note : pattern.notes()) positions.append(note->pos());
    return positions;
  }

  CvClipBoard clip_;
};

// The pattern covers ticks 3840 to 7680 of the work. Its notes span 480 to 960 and 1440 to 1680,
// so the copied selection is 1200 ticks long and starts 480 ticks into the pattern.
class NoteClipboardTest : public ClipboardTest {
 protected:
  NoteClipboardTest() {
    track_ = AddSingTrack(work());
    pattern_ = AddSingPattern(*track_, 3840, 3840, {{480, 480, 60}, {1440, 240, 62}});
    // Pitch is written under exactly the copied span. The values cycle with a period of 7, which
    // does not divide the 480 ticks the first test moves them, so a curve pasted with the wrong
    // offset would not match.
    for (int tick = 480; tick < 1680; ++tick) {
      pattern_->SetCurveValue(CurveType::kPitch, tick, 50.0f + tick % 7);
    }
    OpenCurrentWork();
    piano_.Open(track_, pattern_);
    clip_.SetNote(std::as_const(*pattern_).notes().toList(), &piano_);
  }

  std::shared_ptr<SingTrack> track_;
  std::shared_ptr<SingPattern> pattern_;
};

TEST_F(NoteClipboardTest, NotesPastedAtThePatternsStartKeepTheirDistancesAndTheirCurves) {
  // Taken before the paste, because the pasted curve covers ticks 0 to 1199 and so overwrites part
  // of its own source.
  const QList<float> copied = pattern_->GetCurve(CurveType::kPitch).mid(480, 1200);
  Cursor(3840);
  ASSERT_TRUE(clip_.PasteNote(&piano_, false));
  // The cursor is at pattern tick 0 and the span starts at 480, so both notes move back by 480:
  // 480 becomes 0 and 1440 becomes 960. The originals stay between them.
  EXPECT_EQ(Positions(*pattern_), (QList<int>{0, 480, 960, 1440}));
  EXPECT_EQ(pattern_->GetCurve(CurveType::kPitch).mid(0, 1200), copied);
  EXPECT_EQ(HistoryTexts(), QStringList{"粘贴音符"});
  Undo();
  EXPECT_EQ(Positions(*pattern_), (QList<int>{480, 1440}));
  // Tick 0 had no pitch before the paste. Undo must bring back the unset value -1, not just remove
  // the notes.
  EXPECT_EQ(pattern_->GetCurve(CurveType::kPitch).at(0), -1.0f);
}

TEST_F(NoteClipboardTest, PastedAndClonedNotesKeepTheirLyrics) {
  pattern_->GetNote(0)->set_lyric(QStringLiteral("你"));
  pattern_->GetNote(1)->set_lyric(QStringLiteral("好"));
  // Copied again after the lyrics are set, so the test does not depend on whether the clipboard
  // holds the notes themselves or copies of them.
  clip_.SetNote(std::as_const(*pattern_).notes().toList(), &piano_);
  Cursor(3840);
  ASSERT_TRUE(clip_.PasteNote(&piano_, false));
  Cursor(3840 + 2400);
  ASSERT_TRUE(clip_.PasteNote(&piano_, true));
  QStringList lyrics;
  for (const auto& note : pattern_->notes()) lyrics.append(note->lyric());
  // The pasted notes at 0 and 960 interleave with the originals at 480 and 1440, which gives the
  // doubled lyrics. The clones come after all four.
  EXPECT_EQ(lyrics, (QStringList{"你", "你", "好", "好", "你", "好"}));
}

TEST_F(NoteClipboardTest, ACursorOutsideTheOpenPatternPastesNothing) {
  // One tick before the pattern's start at 3840, and one tick after its end at 7680. A clone is
  // refused there too, although its place does not come from the cursor.
  for (const int tick : {3839, 3840 + 3841}) {
    Cursor(tick);
    EXPECT_FALSE(clip_.PasteNote(&piano_, false)) << tick;
    EXPECT_FALSE(clip_.PasteNote(&piano_, true)) << tick;
  }
  EXPECT_EQ(pattern_->NoteCount(), 2);
  EXPECT_EQ(stack().count(), 0);
  // The cursor is valid again here, so the refusal can come only from the roll having no pattern
  // open.
  piano_.Open(track_, nullptr);
  Cursor(3840);
  EXPECT_FALSE(clip_.PasteNote(&piano_, false));
}

TEST_F(NoteClipboardTest, AClonedSelectionFollowsItsSpanAndTheHeldNotesStay) {
  // The cursor has to lie inside the pattern but does not place the clone: the note at 1440 is 240
  // long, so its copy starts at 1680 and not at 100.
  Cursor(3840 + 100);
  // The first callback puts a single note on the clipboard and the second pastes it. That content
  // is temporary: afterwards the clipboard holds again what it held before the call.
  clip_.CloneAndReport(
      CvClipBoard::kFocusPiano, [&] { clip_.SetNote({pattern_->GetNote(1)}, &piano_); },
      [&] { return clip_.PasteNote(&piano_, true); });
  EXPECT_EQ(Positions(*pattern_), (QList<int>{480, 1440, 1680}));
  EXPECT_EQ(HistoryTexts(), QStringList{"克隆音符"});
  // Still the two notes copied first.
  ASSERT_TRUE(clip_.PasteNote(&piano_, false));
  // A plain paste does follow the cursor: the two notes move from 480 and 1440 to 100 and 1060, a
  // shift of -380.
  EXPECT_EQ(Positions(*pattern_), (QList<int>{100, 480, 1060, 1440, 1680}));
}

TEST_F(NoteClipboardTest, ASplitNoteIsAHeadToTheCursorAndAContinuingTailUndoneInOneStep) {
  const auto note = pattern_->GetNote(0);
  piano_.Select({note});
  // The cut is at pattern tick 600 in a note from 480 to 960, so the head keeps 120 ticks and the
  // tail gets the other 360.
  Cursor(3840 + 600);
  ASSERT_TRUE(clip_.SplitNote(&piano_));
  ASSERT_EQ(pattern_->NoteCount(), 3);
  EXPECT_EQ(note->pos(), 480);
  EXPECT_EQ(note->dur(), 120);
  const auto tail = pattern_->GetNote(1);
  EXPECT_EQ(tail->pos(), 600);
  EXPECT_EQ(tail->dur(), 360);
  EXPECT_EQ(tail->lyric(), "-");
  EXPECT_EQ(tail->pronouncing(), "-");
  EXPECT_EQ(HistoryTexts(), QStringList{"分割音符"});
  // One undo must both remove the tail and give the head its 480 ticks back, so the two changes
  // form a single history step.
  Undo();
  EXPECT_EQ(Positions(*pattern_), (QList<int>{480, 1440}));
  EXPECT_EQ(note->dur(), 480);

  Cursor(3840 + 480);  // on the note's start: not inside it
  EXPECT_FALSE(clip_.SplitNote(&piano_));
}

class PatternClipboardTest : public ClipboardTest {
 protected:
  // Singing tracks 0 .. count - 1; patterns on tracks 2 and 3 are copied.
  void MakeTracks(int count) {
    // The count must be at least 4, because tracks 2 and 3 are dereferenced right after the loop.
    for (int index = 0; index < count; ++index) AddSingTrack(work());
    // The two patterns start 1920 ticks apart and on neighbouring tracks. Pastes have to keep both
    // distances.
    AddSingPattern(*SingTrackAt(2), 1920, 1920, {{0, 480, 60}});
    AddSingPattern(*SingTrackAt(3), 3840, 1920);
    OpenCurrentWork();
    clip_.SetPattern({SingTrackAt(2)->GetPattern(0), SingTrackAt(3)->GetPattern(0)});
  }
  int Patterns(int index) const { return SingTrackAt(index)->PatternCount(); }
};

TEST_F(PatternClipboardTest, PatternsLandOnTheFirstSelectedTrackAndTheOnesBelowIt) {
  MakeTracks(7);
  tracks_.AddSelectedTrack(5);
  tracks_.AddSelectedTrack(6);
  // The earlier pattern lands on the cursor at 9600 and the other 1920 ticks later at 11520, each
  // three tracks below its source.
  Cursor(9600);
  ASSERT_TRUE(clip_.PastePattern(&tracks_, false));
  EXPECT_EQ(work().TrackSize(), 7);
  ASSERT_EQ(Patterns(5), 1);
  ASSERT_EQ(Patterns(6), 1);
  EXPECT_EQ(SingTrackAt(5)->GetPattern(0)->real_pos(), 9600);
  EXPECT_EQ(SingTrackAt(6)->GetPattern(0)->real_pos(), 9600 + 1920);
  EXPECT_EQ(std::static_pointer_cast<SingPattern>(SingTrackAt(5)->GetPattern(0))->NoteCount(), 1);
  EXPECT_EQ(HistoryTexts(), QStringList{"粘贴分片"});
  // The view is asked to make room up to the end of each pasted pattern: 11520 and 13440.
  EXPECT_EQ(tracks_.expanded_to, (QList<int>{9600 + 1920, 9600 + 1920 + 1920}));
  Undo();
  EXPECT_EQ(Patterns(5), 0);
  EXPECT_EQ(Patterns(6), 0);
}

TEST_F(PatternClipboardTest, APatternBeyondTheLastTrackGetsANewTrackOfItsKind) {
  MakeTracks(6);
  // Track 5 is the last of six, so the second pattern would need a track 6 that does not exist
  // yet.
  tracks_.AddSelectedTrack(5);
  ASSERT_TRUE(clip_.PastePattern(&tracks_, false));
  ASSERT_EQ(work().TrackSize(), 7);
  EXPECT_EQ(Patterns(5), 1);
  EXPECT_EQ(Patterns(6), 1);
  EXPECT_FALSE(SingTrackAt(6)->is_rap_track());
}

TEST_F(PatternClipboardTest, WithNoTrackSelectedEveryPatternGetsATrackOfItsOwn) {
  MakeTracks(4);
  // A cursor at 0 shows that a clone ignores it: the first copy still starts at 3840, right after
  // its source.
  Cursor(0);
  ASSERT_TRUE(clip_.PastePattern(&tracks_, true));
  ASSERT_EQ(work().TrackSize(), 6);
  EXPECT_EQ(Patterns(4), 1);
  EXPECT_EQ(Patterns(5), 1);
  // A clone moves on by the length of the audible window.
  EXPECT_EQ(SingTrackAt(4)->GetPattern(0)->real_pos(), 1920 + 1920);
  EXPECT_EQ(HistoryTexts(), QStringList{"克隆分片"});
}

TEST_F(PatternClipboardTest, APatternTheTargetTrackCannotTakeRefusesThePasteAsAWhole) {
  MakeTracks(4);
  // The flag changes after the copy was made. Track 2 could still take the first pattern, but
  // track 3 can no longer take the second, and a partial paste is not allowed.
  SingTrackAt(3)->set_rap_track(true);
  tracks_.AddSelectedTrack(2);
  EXPECT_FALSE(clip_.PastePattern(&tracks_, false));

  const auto clips = AddAudioTrack(work());
  AddAudioPattern(*clips, 0, 960);
  clip_.SetPattern({clips->GetPattern(0)});
  tracks_.ClearSelectedTrack();
  // An audio pattern aimed at a singing track is refused. It does not fall back to a new track, so
  // the work keeps its four singing tracks and the audio track.
  tracks_.AddSelectedTrack(0);
  EXPECT_FALSE(clip_.PastePattern(&tracks_, false));
  EXPECT_EQ(work().TrackSize(), 5);
  EXPECT_EQ(stack().count(), 0);
}

// A project holds only so many patterns in a track and notes in a pattern: a paste that would
// pass them is refused, so that a saved song always opens again.
TEST_F(PatternClipboardTest, APasteThatWouldPassThePatternsATrackMayHoldIsRefused) {
  MakeTracks(4);
  while (Patterns(2) < kMaxTrackPatterns - 1) AddSingPattern(*SingTrackAt(2), 0, 10);
  // The patterns of tracks 2 and 3 land on tracks 1 and 2.
  tracks_.AddSelectedTrack(1);
  // Reaching the limit exactly is allowed: track 2 goes from one below it to the maximum.
  ASSERT_TRUE(clip_.PastePattern(&tracks_, false));
  EXPECT_EQ(Patterns(2), kMaxTrackPatterns);
  const int steps = stack().count();
  EXPECT_FALSE(clip_.PastePattern(&tracks_, false));
  EXPECT_EQ(stack().count(), steps);
  // Track 1 still had room, but track 2 was full, so the second paste must leave both alone.
  EXPECT_EQ(Patterns(1), 1);
}

TEST_F(NoteClipboardTest, APasteThatWouldPassTheNotesAPatternMayHoldIsRefused) {
  // The pattern already has two notes, so the loop ends one below the limit. Pasting two notes
  // would pass it by one, while the single note copied below fits exactly.
  for (int i = 2; i < kMaxPatternNotes - 1; ++i)
    pattern_->AddNote(std::make_shared<Note>(0, 1, 60));
  Cursor(3840);
  EXPECT_FALSE(clip_.PasteNote(&piano_, false));
  EXPECT_EQ(stack().count(), 0);
  clip_.SetNote({std::as_const(*pattern_).notes().front()}, &piano_);
  EXPECT_TRUE(clip_.PasteNote(&piano_, false));
  EXPECT_EQ(pattern_->NoteCount(), kMaxPatternNotes);
}

TEST_F(ClipboardTest, AnAudioPatternIsPlacedInSecondsAtTheCursor) {
  const auto clips = AddAudioTrack(work());
  // 3 s long, audible from 0.5 s for 2 s at 120 BPM.
  const auto clip = AddAudioPattern(*clips, 0, 2880);
  clip->set_play_pos(480);
  clip->set_play_dur(1920);
  OpenCurrentWork();
  ASSERT_DOUBLE_EQ(clip->play_time(), 0.5);
  clip_.SetPattern({clip});
  tracks_.AddSelectedTrack(0);
  // The audible part has to start at the cursor. It begins 480 ticks into the clip, so the clip
  // itself is placed at 1920 - 480 = 1440, with its window unchanged.
  Cursor(1920);
  ASSERT_TRUE(clip_.PastePattern(&tracks_, false));
  ASSERT_EQ(clips->PatternCount(), 2);
  const auto pasted = clips->GetPattern(1);
  EXPECT_EQ(pasted->real_pos(), 1440);
  EXPECT_EQ(pasted->play_pos(), 480);
  EXPECT_EQ(pasted->play_dur(), 1920);
  EXPECT_EQ(pasted->real_dur(), 2880);
}

TEST_F(ClipboardTest, ASplitPatternPlaysFromTheCursorAndTheSourceEndsThere) {
  const auto track = AddSingTrack(work());
  const auto pattern = AddSingPattern(*track, 960, 3840);
  OpenCurrentWork();
  tracks_.Select({{track, pattern}});
  // A cut 480 ticks into the pattern is refused and leaves no step in the history.
  Cursor(960 + 480);
  EXPECT_FALSE(clip_.SplitPattern(&tracks_));
  EXPECT_EQ(stack().count(), 0);

  Cursor(960 + 1000);
  // Both halves keep the same real position. The source is audible for 1000 ticks, and the tail
  // skips those and plays the remaining 3840 - 1000 = 2840.
  ASSERT_TRUE(clip_.SplitPattern(&tracks_));
  ASSERT_EQ(track->PatternCount(), 2);
  EXPECT_EQ(pattern->play_dur(), 1000);
  const auto tail = track->GetPattern(1);
  EXPECT_EQ(tail->real_pos(), 960);
  EXPECT_EQ(tail->play_pos(), 1000);
  EXPECT_EQ(tail->play_dur(), 2840);
  EXPECT_EQ(HistoryTexts(), QStringList{"分割分片"});
  Undo();
  EXPECT_EQ(track->PatternCount(), 1);
  EXPECT_EQ(pattern->play_dur(), 3840);
}

TEST_F(ClipboardTest, TracksArePastedAtTheEndUpToThirtyAndSelected) {
  for (int index = 0; index < 28; ++index) AddAudioTrack(work());
  OpenCurrentWork();
  const auto copied = AddSingTrack(work());
  AddSingPattern(*copied, 0, 1920, {{0, 480, 60}});
  // Taken out again so that it does not count towards the limit: the work has 28 tracks, and three
  // more would make 31.
  work().RemoveTrack(copied);
  clip_.SetTrack({copied, copied, copied});
  EXPECT_FALSE(clip_.PasteTrack(&tracks_));
  EXPECT_EQ(work().TrackSize(), 28);

  // With 27 tracks left, the three copies fill the work to exactly 30 and get the indexes 27 to
  // 29.
  work().RemoveTrack(work().GetTrackByIndex(27));
  QSignalSpy selection(&tracks_, &TrackStateInterface::SnSelectedTrackIndexChanged);
  ASSERT_TRUE(clip_.PasteTrack(&tracks_));
  EXPECT_EQ(work().TrackSize(), 30);
  EXPECT_EQ(HistoryTexts(), QStringList{"粘贴轨道"});
  EXPECT_EQ(tracks_.selected_tracks, (QSet<int>{27, 28, 29}));
  // Three tracks become selected, but the view is told once, after the whole set has changed.
  EXPECT_EQ(selection.count(), 1);
  const auto pasted = SingTrackAt(29);
  ASSERT_TRUE(pasted);
  // The same track was given three times, yet a paste must insert new objects and not the copied
  // one.
  EXPECT_NE(pasted, copied);
  EXPECT_EQ(pasted->PatternCount(), 1);
  EXPECT_NE(pasted->GetPattern(0)->pattern_id().audio_pattern_id, -1);
}

TEST_F(ClipboardTest, ACopiedWorkIsWholeAndSeparate) {
  const auto track = AddSingTrack(work(), "s1");
  const auto pattern = AddSingPattern(*track, 0, 1920, {{0, 480, 60}});
  pattern->SetCurveValue(CurveType::kVolume, 5, 0.5f);
  pattern->set_sing_method_id("m1");
  work().AddMark(960, "副歌");
  work().set_piano_cells(16);
  work().master().set_volume(-3.0f);
  const auto copy = CvClipBoard::CopyWork(work_);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->piano_cells(), 16);
  EXPECT_EQ(copy->master().volume(), -3.0f);
  EXPECT_EQ(copy->TempoSize(), work().TempoSize());
  EXPECT_EQ(copy->BeatSize(), work().BeatSize());
  EXPECT_EQ(copy->ToneSize(), work().ToneSize());
  ASSERT_EQ(copy->MarkSize(), 1);
  const auto copied = std::static_pointer_cast<SingPattern>(
      std::static_pointer_cast<SingTrack>(copy->GetTrackByIndex(0))->GetPattern(0));
  EXPECT_EQ(copied->sing_method_id(), "m1");
  EXPECT_EQ(copied->GetCurve(CurveType::kVolume).at(5), 0.5f);
  // Changing a note and the master volume in the copy must not reach the source, which proves that
  // neither is shared.
  copied->GetNote(0)->set_pos(240);
  copy->master().set_volume(0.0f);
  EXPECT_EQ(pattern->GetNote(0)->pos(), 0);
  EXPECT_EQ(work().master().volume(), -3.0f);
}

TEST_F(ClipboardTest, AFocusChangeIsAnnouncedAndPasteFollowsTheFocusedArea) {
  clip_.RegisterTrackFunc([] { return true; });
  clip_.RegisterPatternFunc([] { return true; });
  clip_.RegisterTNoteFunc([] { return true; });
  const auto track = AddSingTrack(work());
  const auto pattern = AddSingPattern(*track, 0, 1920, {{0, 480, 60}});
  OpenCurrentWork();
  piano_.Open(track, pattern);
  clip_.set_focus_type(CvClipBoard::kFocusPiano);
  clip_.SetNote(std::as_const(*pattern).notes().toList(), &piano_);
  EXPECT_TRUE(clip_.CanPasteOperate());

  QSignalSpy focus(&clip_, &CvClipBoard::FocusChanged);
  QSignalSpy refresh(&clip_, &CvClipBoard::RefreshOperateCanUse);
  // The clipboard still holds notes, which the track view cannot take, so paste becomes
  // unavailable while the other operations remain.
  clip_.set_focus_type(CvClipBoard::kFocusTrackView);
  ASSERT_EQ(focus.count(), 1);
  EXPECT_EQ(focus.at(0).at(0).value<CvClipBoard::FocusType>(), CvClipBoard::kFocusTrackView);
  EXPECT_EQ(refresh.count(), 1);
  EXPECT_FALSE(clip_.CanPasteOperate());
  EXPECT_TRUE(clip_.CanOtherOperate());
  EXPECT_TRUE(clip_.CanSplitOperate());

  QSignalSpy operations(&clip_, &CvClipBoard::ExcuteOperate);
  // An unavailable paste emits nothing. Copy emits one operation, with its type as the second
  // argument, and also asks for a refresh of the available operations.
  clip_.Paste();
  EXPECT_EQ(operations.count(), 0);
  clip_.Copy();
  ASSERT_EQ(operations.count(), 1);
  EXPECT_EQ(operations.at(0).at(1).value<CvClipBoard::OperateType>(), CvClipBoard::kCopy);
  EXPECT_EQ(refresh.count(), 2);

  control_.set_can_operate(false);
  EXPECT_FALSE(clip_.CanOtherOperate());
  // Selecting is not blocked while the control forbids operating, so the count still rises to 2.
  clip_.SelectAll();
  EXPECT_EQ(operations.count(), 2);
  control_.set_can_operate(true);

  clip_.set_focus_type(CvClipBoard::kFocusNone);
  operations.clear();
  // Without a focused area none of the slots may emit. The spy was cleared first, so a count of 0
  // covers just these calls.
  for (auto slot : {&CvClipBoard::Cut, &CvClipBoard::Copy, &CvClipBoard::Paste, &CvClipBoard::Clone,
                    &CvClipBoard::Delete, &CvClipBoard::Split, &CvClipBoard::SelectAll,
                    &CvClipBoard::DeSelect}) {
    (clip_.*slot)();
  }
  EXPECT_EQ(operations.count(), 0);
}

TEST_F(ClipboardTest, AnUnregisteredPredicateMakesCutCopyCloneAndDeleteUnavailable) {
  clip_.RegisterTrackFunc([] { return true; });
  clip_.RegisterPatternFunc([] { return true; });
  clip_.set_focus_type(CvClipBoard::kFocusTrackView);
  // The track view has focus and its predicates agree, but the missing note predicate alone blocks
  // these operations. Splitting does not depend on it.
  EXPECT_FALSE(clip_.CanOtherOperate());
  EXPECT_TRUE(clip_.CanSplitOperate());
  // Now that it is registered, its answer counts only for the piano: false leaves the track view's
  // operations available and disables those of the roll.
  clip_.RegisterTNoteFunc([] { return false; });
  EXPECT_TRUE(clip_.CanOtherOperate());
  clip_.set_focus_type(CvClipBoard::kFocusPiano);
  EXPECT_FALSE(clip_.CanOtherOperate());
}

}  // namespace
}  // namespace cantiva::test
