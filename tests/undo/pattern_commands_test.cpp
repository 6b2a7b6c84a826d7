/*
 * Checks the commands that change patterns: geometry, removal, moves between tracks, name, mute
 * and pitch. After a push and its undo, the tests compare the pattern itself, the range the
 * singing engine holds for it, and the updates recorded by the track view. The order of those
 * updates matters in the tests on deletion and moving. As with the note commands, old and new
 * values are set before the push, because the push applies them.
 */
#include <gtest/gtest.h>

#include "audio/context_bridge.h"
#include "song_builder.h"
#include "undo_test.h"
#include "view/undo/command/pattern_changed_cmd.h"
#include "view/undo/command/pattern_cmds.h"

namespace cantiva::test {
namespace {

class PatternCommandsTest : public UndoTest {
 protected:
  // Looks the pattern up in the engine by its ids and returns start and end in seconds. An unknown
  // pattern fails the test but the helper still returns 0 and 0, because a fatal assertion is not
  // possible in a function with a return value.
  static std::pair<double, double> SingRange(const Pattern& pattern) {
    double start = 0, end = 0;
    EXPECT_TRUE(ContextBridge::getAISingerPatternRealRange(
        pattern.pattern_id().audio_track_id, pattern.pattern_id().audio_pattern_id, start, end));
    return {start, end};
  }
};

TEST_F(PatternCommandsTest, AnUndoneTrimRestoresAllFourValuesAndTheEnginesRange) {
  const auto track = AddSingTrack(work());
  const auto pattern = AddSingPattern(*track, 960, 1920);
  pattern->set_play_pos(0);
  pattern->set_play_dur(1920);
  OpenCurrentWork();
  // Read before the push, so the undo can be compared with what the engine really had.
  const auto range = SingRange(*pattern);
  auto* command = new PatternGeometryCmd(pattern);
  // The order is real position, real duration, play position, play duration.
  command->SetBefore(960, 1920, 0, 1920);
  command->SetAfter(1920, 3840, 480, 960);
  Push(command);
  // The engine gets the whole pattern and not its audible window: 1920 ticks are 2 s, and 1920 +
  // 3840 = 5760 ticks are 6 s.
  EXPECT_EQ(SingRange(*pattern), std::make_pair(2.0, 6.0));
  Undo();
  EXPECT_EQ(pattern->real_pos(), 960);
  EXPECT_EQ(pattern->real_dur(), 1920);
  EXPECT_EQ(pattern->play_pos(), 0);
  EXPECT_EQ(pattern->play_dur(), 1920);
  EXPECT_EQ(SingRange(*pattern), range);
  EXPECT_EQ(tracks_.geometry_syncs.size(), 2);
}

TEST_F(PatternCommandsTest, RapPitchesFollowAMoveOnRapTracksOnly) {
  work().AddTone(2, QStringLiteral("D大调"));  // bar 2 = tick 3840 in 4/4
  const int c_major = Work::GetRapPitchByTone(QStringLiteral("C大调"));
  const int d_major = Work::GetRapPitchByTone(QStringLiteral("D大调"));
  ASSERT_NE(c_major, d_major);
  const auto rap = AddSingTrack(work());
  rap->set_rap_track(true);
  const auto rapped = AddSingPattern(*rap, 0, 1920, {{0, 480, 60}});
  const auto plain = AddSingTrack(work());
  const auto sung = AddSingPattern(*plain, 0, 1920, {{0, 480, 60}});
  OpenCurrentWork();
  // A value that no key gives, so a write to this note would be noticed. Its track is not a rap
  // track, and the same move must leave it alone.
  sung->GetNote(0)->set_rap_pitch(-1);
  ASSERT_EQ(rapped->GetNote(0)->rap_pitch(), c_major);
  for (const auto& pattern : {rapped, sung}) {
    auto* command = new PatternGeometryCmd(pattern);
    command->SetBefore(0, 1920, 0, 1920);
    // The move to tick 3840 takes the pattern from the C major bars into the D major ones.
    command->SetAfter(3840, 1920, 0, 1920);
    Push(command);
  }
  EXPECT_EQ(rapped->GetNote(0)->rap_pitch(), d_major);
  EXPECT_EQ(sung->GetNote(0)->rap_pitch(), -1);
}

TEST_F(PatternCommandsTest, AnUndoneDeletionBringsTheSamePatternBackIntactAndSelected) {
  const auto track = AddSingTrack(work());
  const auto pattern = AddSingPattern(*track, 0, 1920, {{0, 480, 60}, {480, 480, 62}});
  pattern->SetCurveValue(CurveType::kPitch, 100, 61.0f);
  OpenCurrentWork();
  auto* command = new PatternChangedCmd(track, pattern);
  command->SetBeforeExist(true);
  Push(command);
  EXPECT_FALSE(track->ContainPattern(pattern));
  // Removal also drops the pattern from the engine, which shows as id -1. After the undo it must
  // have a valid id again, though not necessarily the old one.
  EXPECT_EQ(pattern->pattern_id().audio_pattern_id, -1);

  Undo();
  ASSERT_TRUE(track->ContainPattern(pattern));
  EXPECT_EQ(pattern->NoteCount(), 2);
  EXPECT_EQ(pattern->GetCurve(CurveType::kPitch).at(100), 61.0f);
  EXPECT_NE(pattern->pattern_id().audio_pattern_id, -1);
  ASSERT_EQ(tracks_.pattern_syncs.size(), 2);
  EXPECT_TRUE(tracks_.pattern_syncs.at(0).remove);
  EXPECT_FALSE(tracks_.pattern_syncs.at(1).remove);
  EXPECT_TRUE(tracks_.pattern_syncs.at(1).select);
}

TEST_F(PatternCommandsTest, AnUndoneMoveToAnotherTrackRemovesThenAdds) {
  const auto from = AddSingTrack(work());
  const auto to = AddSingTrack(work());
  const auto pattern = AddSingPattern(*from, 0, 1920);
  OpenCurrentWork();
  auto* parent = new QUndoCommand(QStringLiteral("移动分片到其他轨道"));
  // The child attaches itself to the parent, which owns and runs it, so only the parent is pushed.
  // The parent also supplies the history text.
  new PatternMoveCmd(from, to, pattern, parent);
  Push(parent);
  EXPECT_TRUE(to->ContainPattern(pattern));
  EXPECT_FALSE(from->ContainPattern(pattern));
  tracks_.pattern_syncs.clear();

  Undo();
  EXPECT_TRUE(from->ContainPattern(pattern));
  EXPECT_FALSE(to->ContainPattern(pattern));
  // Undo removes the pattern from the target track before adding it to the source, so it is never
  // in both tracks.
  ASSERT_EQ(tracks_.pattern_syncs.size(), 2);
  EXPECT_EQ(tracks_.pattern_syncs.at(0).track, to);
  EXPECT_TRUE(tracks_.pattern_syncs.at(0).remove);
  EXPECT_EQ(tracks_.pattern_syncs.at(1).track, from);
  EXPECT_FALSE(tracks_.pattern_syncs.at(1).remove);
}

TEST_F(PatternCommandsTest, NameMuteAndPitchAreUndone) {
  const auto track = AddAudioTrack(work());
  const auto clip = AddAudioPattern(*track, 0, 960);
  OpenCurrentWork();
  auto* name = new PatternNameCmd(clip);
  name->SetBefore("a");
  name->SetAfter("b");
  auto* mute = new PatternMuteCmd(clip);
  mute->SetBefore(false);
  mute->SetAfter(true);
  auto* tone = new PatternToneCmd(clip);
  tone->SetBefore(0.0f);
  tone->SetAfter(3.0f);
  // Three separate steps, so three undos are needed, and they run from pitch back to name.
  Push(name);
  Push(mute);
  Push(tone);
  EXPECT_EQ(clip->name(), "b");
  EXPECT_TRUE(clip->mute());
  EXPECT_EQ(clip->pitch(), 3.0f);
  Undo();
  Undo();
  Undo();
  EXPECT_EQ(clip->name(), "a");
  EXPECT_FALSE(clip->mute());
  EXPECT_EQ(clip->pitch(), 0.0f);
}

}  // namespace
}  // namespace cantiva::test
