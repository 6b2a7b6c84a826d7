/*
 * Checks the commands behind the parameter tools: curve strokes, anchors, rap pairs, vibrato and
 * curve segments. Each is pushed on a work with one open pattern of 1920 ticks, and the curves,
 * notes or tool are compared after push, undo and sometimes redo. Volume edits are also followed
 * to the engine through the log, with the gain builder called directly for the values that the log
 * does not show. The last test reads the flags by which the session decides what to stop before a
 * command runs.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "song_builder.h"
#include "undo_test.h"
#include "view/edit/audio/volume_curve_gains.h"
#include "view/undo/command/anchor_points_interface.h"
#include "view/undo/command/params/anchor_command.h"
#include "view/undo/command/params/curve_edit_command.h"
#include "view/undo/command/params/rap_ctrl_command.h"
#include "view/undo/command/params/segment_command.h"
#include "view/undo/command/params/vibrato_edit_command.h"

namespace cantiva::test {
namespace {

class ParamCommandsTest : public UndoTest {
 protected:
  ParamCommandsTest() {
    track_ = AddSingTrack(work());
    pattern_ = AddSingPattern(*track_, 0, 1920, {{0, 480, 60}});
    OpenCurrentWork();
    piano_.Open(track_, pattern_);
  }

  // Returns a copy of the range, so the result does not change with later edits.
  QList<float> Pitch(int first, int count) const {
    return pattern_->GetCurve(CurveType::kPitch).mid(first, count);
  }
  // The old values are given as -1, the unset pitch, which matches the curve only where nothing
  // has been drawn yet.
  void PushPitchEdit(int start, int count, float value) {
    Push(new CurveEditCommand(pattern_, start, CurveType::kPitch, QList<float>(count, -1.0f),
                              QList<float>(count, value)));
  }

  std::shared_ptr<SingTrack> track_;
  std::shared_ptr<SingPattern> pattern_;
};

// A short stroke was written live before the push; undo removes it and redo must bring it back.
TEST_F(ParamCommandsTest, AFiveValueEditIsUndoneAndWrittenAgainByRedo) {
  PushPitchEdit(100, 5, 62.0f);
  EXPECT_EQ(Pitch(100, 5), QList<float>(5, 62.0f));
  EXPECT_EQ(HistoryTexts(), QStringList{"编辑曲线"});
  Undo();
  EXPECT_EQ(Pitch(100, 5), QList<float>(5, -1.0f));
  // Cleared so that the flag checked below can only have been set by the redo.
  pattern_->set_dirty(false);
  Redo();
  EXPECT_EQ(Pitch(100, 5), QList<float>(5, 62.0f));
  EXPECT_TRUE(pattern_->dirty());
}

TEST_F(ParamCommandsTest, AStrokePastTheEndIsCutThereAndOneStartingAfterItChangesNothing) {
  // The stroke would reach tick 1929, but the pattern ends at 1920. The ten values up to 1919 are
  // written and the rest are dropped, leaving the curve's entry at 1920 unset.
  PushPitchEdit(1910, 20, 64.0f);
  EXPECT_EQ(Pitch(1910, 10), QList<float>(10, 64.0f));
  EXPECT_EQ(pattern_->GetCurve(CurveType::kPitch).at(1920), -1.0f);

  const QList<float> before = pattern_->GetCurve(CurveType::kPitch);
  pattern_->set_dirty(false);
  // Starting after the end, this stroke writes nothing and does not mark the pattern dirty. It
  // still takes a place in the history, hence two entries.
  PushPitchEdit(1921, 10, 65.0f);
  EXPECT_EQ(pattern_->GetCurve(CurveType::kPitch), before);
  EXPECT_FALSE(pattern_->dirty());
  EXPECT_EQ(HistoryTexts().size(), 2);
}

TEST_F(ParamCommandsTest, UndoingAVolumeEditSendsTheRestoredCurveWithUnsetAndZeroAsUnity) {
  // A reference to the live curve, so the checks after push and undo see the current values.
  QList<float>& volume = pattern_->GetCurve(CurveType::kVolume);
  volume[0] = 0.5f;
  volume[1] = 0.0f;
  // Copied before the push overwrites these ticks. It holds the three cases that matter: a set
  // gain, a zero and unset values.
  QList<float> before = volume.mid(0, 960);
  LogCapture log;
  Push(new CurveEditCommand(pattern_, 0, CurveType::kVolume, std::move(before),
                            QList<float>(960, 2.0f)));
  // 960 ticks at 120 BPM last one second, hence a range from 0 to 1.
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "start time 0, end time 1"));
  EXPECT_EQ(volume.at(500), 2.0f);
  // A second capture separates the undo's messages from those of the push.
  LogCapture undo_log;
  Undo();
  EXPECT_EQ(volume.at(0), 0.5f);
  EXPECT_TRUE(
      undo_log.Contains(google::GLOG_INFO, "SetVolumeCurve, index 0, volume curve size 100"));

  // What the undo sent: 1 s at one gain every 10 ms, the first tick's 0.5, then ticks at
  // 0 or unset played at 1.0.
  const VolumeCurveGains gains = BuildVolumeCurveGains(work().tempo_map(), *pattern_, 0, 960);
  EXPECT_EQ(gains.start_index, 0);
  ASSERT_EQ(gains.values.size(), 100u);
  EXPECT_EQ(gains.values.front(), 0.5f);
  // Steps of 10 ms are 9.6 ticks apart, so the second gain is read near tick 10, where nothing is
  // set, and becomes 1.0.
  EXPECT_EQ(gains.values.at(1), 1.0f);
  EXPECT_EQ(gains.values.back(), 1.0f);
}

TEST_F(ParamCommandsTest, TheVolumeStartIndexCountsHundredthsOfASecondFromThePatternsStart) {
  // The pattern starts at 480 and not at 0, so an index counted from the start of the work would
  // be wrong. Tick 960 of the pattern is one second in, which is index 100.
  const auto later = AddSingPattern(*track_, 480, 3840);
  later->GetCurve(CurveType::kVolume).last() = 0.25f;
  const struct {
    int first;
    int start_index;
  } cases[] = {{0, 0}, {960, 100}};
  for (const auto& c : cases) {
    EXPECT_EQ(BuildVolumeCurveGains(work().tempo_map(), *later, c.first, 96).start_index,
              c.start_index)
        << c.first;
  }
  // Past the curve's end the last value is read.
  const VolumeCurveGains tail = BuildVolumeCurveGains(work().tempo_map(), *later, 3830, 20);
  ASSERT_FALSE(tail.values.empty());
  EXPECT_EQ(tail.values.back(), 0.25f);
}

// The anchor tool of the roll in use, as its commands reach it.
class RecordingAnchorTool : public AnchorPointsInterface {
 public:
  // Keeps just the latest call, which is enough to compare after each step.
  void RestorePoints(const PatternID& pattern, const QList<QPointF>& points) override {
    pattern_ = pattern;
    points_ = points;
  }

  PatternID pattern_;
  QList<QPointF> points_;
};

TEST_F(ParamCommandsTest, AnAnchorEditUndoneAndRedoneTwiceGivesTheToolTheSamePointsOfItsPattern) {
  const QList<QPointF> before{{10, 5}};
  const QList<QPointF> after{{10, 5}, {20, 7}};
  // The command is not given the tool as an argument, so the tool has to exist before the push to
  // receive the points.
  RecordingAnchorTool tool;
  Push(new AnchorCommand(pattern_->pattern_id(), before, after));
  ASSERT_EQ(tool.points_, after);
  EXPECT_EQ(tool.pattern_, pattern_->pattern_id());
  // The second round shows that the command still has both point lists after they have been
  // delivered once.
  for (int round = 0; round < 2; ++round) {
    Undo();
    EXPECT_EQ(tool.points_, before);
    Redo();
    EXPECT_EQ(tool.points_, after);
  }
  EXPECT_EQ(HistoryTexts(), QStringList{"编辑锚点"});
}

TEST_F(ParamCommandsTest, ARapResetWithoutControllerChangesThePairAndRepaintsNothing) {
  const auto note = pattern_->GetNote(0);
  note->set_left_pitch(0.3f);
  note->set_right_pitch(0.7f);
  pattern_->set_dirty(false);
  // The scene reports changes from the event loop. Pending ones are delivered before the spy
  // starts, so they are not counted as caused by the command.
  ProcessEvents();
  QSignalSpy repaint(piano_.scene(), &QGraphicsScene::changed);
  // The old pair comes first and the new one second. Without a controller the note still changes,
  // but there is no roll to repaint and the pattern is not marked dirty.
  Push(new RapCtrlCommand(nullptr, note, 0.3f, 0.7f, -1.0f, -1.0f));
  EXPECT_EQ(note->left_pitch(), -1.0f);
  EXPECT_EQ(note->right_pitch(), -1.0f);
  Undo();
  EXPECT_EQ(note->left_pitch(), 0.3f);
  EXPECT_EQ(note->right_pitch(), 0.7f);
  // Needed before the count is read, because a repaint caused by the command would otherwise still
  // be waiting.
  ProcessEvents();
  EXPECT_EQ(repaint.count(), 0);
  EXPECT_FALSE(pattern_->dirty());

  Push(new RapCtrlCommand(&piano_, note, 0.3f, 0.7f, 0.1f, 0.2f));
  EXPECT_TRUE(pattern_->dirty());
  ProcessEvents();
  EXPECT_GT(repaint.count(), 0);
}

TEST_F(ParamCommandsTest, AVibratoEditCopiesTheValuesIntoTheNotesOwnVibrato) {
  const auto note = pattern_->GetNote(0);
  // Held to show that the command fills the note's existing vibrato and does not replace the
  // object, so other holders of the pointer see the change.
  const std::shared_ptr<Vibrato> own = note->vibrato();
  auto after = std::make_shared<Vibrato>(0.2f, 0.9f, 5, 1, 0, 0.1f, 1, 0.1f, 1);
  Push(new VibratoEditCommand(note, std::make_shared<Vibrato>(), after));
  EXPECT_EQ(note->vibrato(), own);
  EXPECT_EQ(note->vibrato()->freq(), 5);
  EXPECT_EQ(HistoryTexts(), QStringList{"编辑颤音"});
  Undo();
  // The old side was a default vibrato, whose frequency is 0.
  EXPECT_EQ(note->vibrato()->freq(), 0);
}

TEST_F(ParamCommandsTest, ASegmentWritesAllThreeCurvesAndANullSideLeavesThemAlone) {
  auto curves = std::make_shared<CurveContainer>(3);
  for (int type = 0; type < kCurveTypeCount; ++type) curves->Curve(type) = {1, 2, 3};
  // The old side is null and the new one is written from tick 10 into each curve. Undo then has
  // nothing to write, so the values stay.
  Push(new SegmentCommand(pattern_, nullptr, curves, 10));
  for (int type = 0; type < kCurveTypeCount; ++type) {
    EXPECT_EQ(pattern_->curves()->Curve(type).mid(10, 3), (QList<float>{1, 2, 3})) << type;
  }
  Undo();
  EXPECT_EQ(Pitch(10, 3), (QList<float>{1, 2, 3}));
}

// The session reads these to pause and interrupt.
TEST_F(ParamCommandsTest, EveryParameterCommandInterruptsSynthesisAndLetsPlaybackRun) {
  const auto note = pattern_->GetNote(0);
  // The commands are never pushed, so null and empty arguments do no harm here: just their two
  // flags are read, and the array frees them.
  std::unique_ptr<CvUndoCmd> commands[] = {
      std::make_unique<CurveEditCommand>(pattern_, 0, CurveType::kPitch, QList<float>{},
                                         QList<float>{}),
      std::make_unique<AnchorCommand>(PatternID(), QList<QPointF>(), QList<QPointF>()),
      std::make_unique<VibratoEditCommand>(note, nullptr, nullptr),
      std::make_unique<RapCtrlCommand>(nullptr, note, 0, 0, 0, 0),
      std::make_unique<SegmentCommand>(pattern_, nullptr, nullptr, 0),
  };
  for (const auto& command : commands) {
    EXPECT_TRUE(command->need_shut_down_ai());
    EXPECT_FALSE(command->need_shut_down_play());
  }
}

}  // namespace
}  // namespace cantiva::test
