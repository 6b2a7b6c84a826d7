/*
 * Runs the commands for tracks, patterns and the master volume through push and undo and checks
 * their effect in several places: the model, the sound rendered or the engine calls found in the
 * log, and the signals that refresh the track heads, piano roll and tool bar. Commands get their
 * old and new values from SetBefore and SetAfter, or SetData for a removal, and the push applies
 * the new one. Spies and log captures see only what happens after they are created, so where they
 * stand decides which moves they count.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <span>

#include "models/module/piano_module_service.h"
#include "models/module/undo_module_service.h"
#include "signal_measures.h"
#include "song_builder.h"
#include "undo_test.h"
#include "view/undo/command/master_volume_changed_command.h"
#include "view/undo/command/pattern_changed_cmd.h"
#include "view/undo/command/pattern_cmds.h"
#include "view/undo/command/track_changed_cmd.h"
#include "view/undo/command/track_head_cmds.h"
#include "view/undo/command/track_index_cmd.h"
#include "view/undo/command/track_mixer_cmds.h"

namespace cantiva::test {
namespace {

class TrackCommandsTest : public UndoTest {
 protected:
  // Plays the song's first second and returns the RMS of the left channel after the first
  // tenth of it.
  double PlayedLevel() {
    control_.Seek(0.0, false);
    control_.Play();
    // The tap has to run before render() produces the frames, or it would miss them. One second is
    // rendered, and the part measured runs from 0.1 s to 0.6 s.
    devices().startTap(kRate);
    EXPECT_EQ(render(kRate), kRate);
    control_.Pause();
    // Kept in a named vector because the span below only borrows its samples.
    const std::vector<float> left = devices().tap(0);
    return Rms(std::span<const float>(left).subspan(kRate / 10, kRate / 2));
  }

  int Count(const LogCapture& log, const std::string& text) const {
    int count = 0;
    // Adds one for a record that contains the text, however often the text occurs within it.
    for (const auto& record : log.records()) count += record.text.find(text) != std::string::npos;
    return count;
  }
};

TEST_F(TrackCommandsTest, UndoingAVolumeChangeBringsTheClipBackToItsLevelAndRefreshesTheHead) {
  const auto clips = AddAudioTrack(work());
  clips->set_volume(0.0f);
  AddAudioPattern(*clips, 0, 1920, QString::fromStdString(MakeToneWav("a.wav")));
  OpenCurrentWork();
  const double full = PlayedLevel();
  // Guards the comparisons below: with silence, full would be 0 and they would hold without
  // proving anything.
  ASSERT_GT(full, 0.05);

  auto* command = new TrackVolumeCommand(clips);
  command->SetBefore(0.0f);
  // -6.02 dB is a factor of 10^(-6.02/20), about 0.5, so the level should drop to half, within 2
  // percent of the full level.
  command->SetAfter(-6.02f);
  Push(command);
  EXPECT_EQ(HistoryTexts(), QStringList{"设置响度：-6.02"});
  EXPECT_NEAR(PlayedLevel(), full / 2, full * 0.02);

  // Created after the push, so the one refresh counted belongs to the undo.
  QSignalSpy refreshed(&tracks_, &TrackStateInterface::SnTrackParamsUpdate);
  Undo();
  EXPECT_EQ(clips->volume(), 0.0f);
  EXPECT_NEAR(PlayedLevel(), full, full * 0.02);
  ASSERT_EQ(refreshed.count(), 1);
  EXPECT_EQ(refreshed.at(0).at(0).value<std::shared_ptr<const Track>>(), clips);
}

TEST_F(TrackCommandsTest, TheHistoryShowsTheNewVolumePanAndMasterVolume) {
  const auto track = AddSingTrack(work());
  OpenCurrentWork();
  auto* volume = new TrackVolumeCommand(track);
  // No earlier value is set, as this test never undoes. The texts show numbers without trailing
  // zeros: -3.0 becomes -3.
  volume->SetAfter(0.5f);
  auto* pan = new TrackPanCmd(track);
  pan->SetAfter(-3.0f);
  auto* master = new MasterVolumeChangedCommand(nullptr);
  master->SetAfter(1.25f);
  Push(volume);
  Push(pan);
  Push(master);
  EXPECT_EQ(HistoryTexts(), (QStringList{"设置响度：0.5", "设置声相：-3", "设置整体响度：1.25"}));
  EXPECT_EQ(track->pan(), -3.0f);
  EXPECT_EQ(work().master().volume(), 1.25f);
}

TEST_F(TrackCommandsTest, AnUndoneSoloReappliesEveryEngineMuteAndTellsThePianoRoll) {
  const auto lead = AddSingTrack(work());
  const auto backing = AddAudioTrack(work());
  OpenCurrentWork();
  auto* solo = new TrackSoloMuteCmd(lead);
  solo->SetBefore(false, false);
  // The first flag is solo, the second mute. Soloing one track mutes the others in the engine, so
  // the effect is looked for on the backing track.
  solo->SetAfter(true, false);
  LogCapture log;
  Push(solo);
  // Compared as an optional, so that a track that was sent no mute at all does not pass for one
  // that was sent false.
  EXPECT_EQ(LastMute(log, backing->audio_track_id()), std::optional<bool>(true));
  EXPECT_EQ(HistoryTexts(), QStringList{"设置独奏或静音"});

  QSignalSpy told(PianoModuleService::instance(), &PianoModuleService::TrackSoloChanged);
  Undo();
  EXPECT_FALSE(lead->solo());
  EXPECT_EQ(LastMute(log, backing->audio_track_id()), std::optional<bool>(false));
  EXPECT_EQ(LastMute(log, lead->audio_track_id()), std::optional<bool>(false));
  ASSERT_EQ(told.count(), 1);
  EXPECT_EQ(told.at(0).at(0).value<std::shared_ptr<const Track>>(), lead);
}

TEST_F(TrackCommandsTest, APresetOrLevelChangeReappliesTheParametersAndASwitchOnlySwitches) {
  const auto track = AddSingTrack(work());
  OpenCurrentWork();
  const struct {
    const char* name;
    bool before_on;
    bool after_on;
    // True when the type and level are expected to be sent again. That is so when the reverb is on
    // before and after; when the on state changes, only the switch is sent.
    bool parameters;
  } cases[] = {
      {"preset and level", true, true, true},
      {"switched on", false, true, false},
      {"switched off", true, false, false},
  };
  for (const auto& c : cases) {
    // Puts the track into the state the command records as its earlier one, as the previous case
    // may have left it otherwise.
    track->set_reverb_open(c.before_on);
    auto* command = new TrackReverbCmd(track);
    command->SetBefore(c.before_on, 1, -18.0f);
    command->SetAfter(c.after_on, 3, -6.0f);
    LogCapture log;
    Push(command);
    Undo();
    // The push and the undo send one call each, so the count is 2 for the kind of call expected
    // and 0 for the other.
    EXPECT_EQ(Count(log, "SetPresetReverbSwitch"), c.parameters ? 0 : 2) << c.name;
    EXPECT_EQ(Count(log, ", type 3, db -6") + Count(log, ", type 1, db -18"), c.parameters ? 2 : 0)
        << c.name;
    // The model gets the earlier type back even in the cases where the engine was only sent a
    // switch.
    EXPECT_EQ(track->reverb_type(), 1) << c.name;
    EXPECT_EQ(track->reverb_is_open(), c.before_on) << c.name;
  }
}

TEST_F(TrackCommandsTest, AnUndoneRemovalPutsTheTrackBackAtItsPositionWithItsPatternsInTheEngine) {
  AddSingTrack(work());
  const auto removed = AddSingTrack(work());
  const auto pattern = AddSingPattern(*removed, 0, 1920, {{0, 480, 60}});
  AddAudioTrack(work());
  OpenCurrentWork();
  auto* command = new TrackChangedCmd(removed);
  // True stands for a removal, and 1 is the position the track holds between the two others, to
  // which the undo must return it.
  command->SetData(true, 1);
  QSignalSpy heads_removed(&tracks_, &TrackStateInterface::RemoveSingerToList);
  QSignalSpy heads_added(&tracks_, &TrackStateInterface::AddSingerToList);
  Push(command);
  EXPECT_EQ(work().TrackSize(), 2);
  EXPECT_EQ(work().TrackIndex(removed), -1);
  EXPECT_EQ(HistoryTexts(), QStringList{"删除轨道"});
  ASSERT_EQ(heads_removed.count(), 1);
  EXPECT_EQ(heads_removed.at(0).at(0).toInt(), 1);

  LogCapture log;
  Undo();
  EXPECT_EQ(work().TrackIndex(removed), 1);
  // A pattern the engine does not hold has the id -1, so any other value shows that the pattern
  // was added again along with its track.
  EXPECT_NE(pattern->pattern_id().audio_pattern_id, -1);
  // The log starts just before the undo, so this mute was sent for the track after it came back.
  EXPECT_TRUE(LastMute(log, removed->audio_track_id()).has_value());
  ASSERT_EQ(heads_added.count(), 1);
  EXPECT_EQ(heads_added.at(0).at(0).toInt(), 1);
  // One sync for each move: the removal on the push, the insertion on the undo.
  ASSERT_EQ(tracks_.track_syncs.size(), 2);
  EXPECT_TRUE(tracks_.track_syncs.at(0).remove);
  EXPECT_FALSE(tracks_.track_syncs.at(1).remove);
}

TEST_F(TrackCommandsTest, AMoveUndoneReturnsTheTrackPausingAndInterruptingBothWays) {
  const auto moved = AddSingTrack(work());
  AddSingTrack(work());
  AddAudioTrack(work());
  OpenCurrentWork();
  QSignalSpy reordered(&tracks_, &TrackStateInterface::SnChangeTrackSingerIndex);
  auto* command = new TrackIndexCmd();
  command->SetBefore(0);
  // Moves the first of three tracks to the end.
  command->SetAfter(2);
  Push(command);
  EXPECT_EQ(work().TrackIndex(moved), 2);
  Push(new TrackNameCmd(moved));  // so that undoing the move reads the move's flags
  const int pauses_before = pauses();
  const int interrupts_before = interrupts();
  // The first undo takes back the name command, which asks for neither a pause nor an interrupt;
  // the second takes back the move, so the two together add exactly one of each.
  Undo();
  Undo();
  EXPECT_EQ(work().TrackIndex(moved), 0);
  EXPECT_EQ(pauses(), pauses_before + 1);
  EXPECT_EQ(interrupts(), interrupts_before + 1);
  ASSERT_EQ(reordered.count(), 2);
  // The signal carries the old and the new position, so the undo reports 2 to 0.
  EXPECT_EQ(reordered.at(1).at(0).toInt(), 2);
  EXPECT_EQ(reordered.at(1).at(1).toInt(), 0);
  EXPECT_EQ(HistoryTexts().at(0), "修改歌手轨道位置");
}

TEST_F(TrackCommandsTest, ASingerChangeReachesEverySingingPatternAndTheToolBar) {
  const auto track = AddSingTrack(work(), "s1");
  const auto first = AddSingPattern(*track, 0, 1920);
  const auto second = AddSingPattern(*track, 3840, 1920);
  OpenCurrentWork();
  QSignalSpy told(UndoModuleService::instance(), &UndoModuleService::TrackSingerChanged);
  auto* command = new TrackSingerCmd(track);
  command->SetBefore("s1");
  command->SetAfter("s2");
  const int pauses_before = pauses();
  // Patterns hold a singer id of their own, so changing the track's singer has to reach both of
  // them, and so does the undo.
  Push(command);
  EXPECT_EQ(first->singer_id(), "s2");
  EXPECT_EQ(second->singer_id(), "s2");
  EXPECT_EQ(pauses(), pauses_before + 1);
  Undo();
  EXPECT_EQ(second->singer_id(), "s1");
  EXPECT_EQ(told.count(), 2);
}

TEST_F(TrackCommandsTest, NameAndColourChangesAreUndoneAndRefreshTheHead) {
  const auto track = AddAudioTrack(work());
  track->set_color("#111111");
  OpenCurrentWork();
  auto* name = new TrackNameCmd(track);
  name->SetBefore(track->name());
  name->SetAfter("鼓");
  auto* colour = new TrackColorCmd(track);
  colour->SetBefore("#111111");
  colour->SetAfter("#222222");
  QSignalSpy refreshed(&tracks_, &TrackStateInterface::SnTrackParamsUpdate);
  Push(name);
  Push(colour);
  EXPECT_EQ(track->name(), "鼓");
  EXPECT_EQ(track->color(), "#222222");
  Undo();
  EXPECT_EQ(track->color(), "#111111");
  // Two pushes and one undo, each refreshing the head once.
  EXPECT_EQ(refreshed.count(), 3);
  // An undone command stays in the list until another push replaces it, so both texts are still
  // there.
  EXPECT_EQ(HistoryTexts(), (QStringList{"修改轨道名称", "设置轨道颜色"}));
}

// The (ai, play) flags the history presenter reads to interrupt and pause.
TEST_F(TrackCommandsTest, EveryTrackAndPatternCommandCarriesItsTransportFlags) {
  const auto singing = AddSingTrack(work());
  const auto clip_track = AddAudioTrack(work());
  const auto clip = AddAudioPattern(*clip_track, 0, 960);
  const struct {
    const char* name;
    // The commands are never pushed, so the table itself owns them and frees them at the end of
    // the test.
    std::shared_ptr<CvUndoCmd> command;
    bool ai;
    bool play;
  } cases[] = {
      {"volume", std::make_shared<TrackVolumeCommand>(singing), false, false},
      {"solo and mute", std::make_shared<TrackSoloMuteCmd>(singing), false, false},
      {"name", std::make_shared<TrackNameCmd>(singing), false, false},
      {"pan", std::make_shared<TrackPanCmd>(singing), false, false},
      {"singer", std::make_shared<TrackSingerCmd>(singing), true, true},
      {"index", std::make_shared<TrackIndexCmd>(), true, true},
      {"insert or remove", std::make_shared<TrackChangedCmd>(singing), true, false},
      {"reverb", std::make_shared<TrackReverbCmd>(singing), false, false},
      {"colour", std::make_shared<TrackColorCmd>(singing), false, false},
      {"master", std::make_shared<MasterVolumeChangedCommand>(nullptr), false, false},
      {"geometry", std::make_shared<PatternGeometryCmd>(clip), false, false},
      {"pattern added or removed", std::make_shared<PatternChangedCmd>(clip_track, clip), true,
       false},
      {"pattern name", std::make_shared<PatternNameCmd>(clip), false, false},
      {"pattern tone", std::make_shared<PatternToneCmd>(clip), false, false},
      {"pattern mute", std::make_shared<PatternMuteCmd>(clip), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.command->need_shut_down_ai(), c.ai) << c.name;
    EXPECT_EQ(c.command->need_shut_down_play(), c.play) << c.name;
  }
}

}  // namespace
}  // namespace cantiva::test
