/*
 * Checks what reaches the song when material, separated stems, vocal-to-MIDI results and live MIDI
 * notes arrive at the open track page. The import tests write a small file, emit a module service
 * signal and read the song, the sensor events, the toast and the undo history. The recording tests
 * add a piano roll beside the page and drive the audio control by hand: set the play position,
 * start a take, then send keys. The position must be set before the take or key that uses it,
 * since it supplies the tick.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "midi_take.h"
#include "models/local/setting_keys.h"
#include "page_import_fixture.h"
#include "song_builder.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/piano_widget.h"

namespace cantiva::test {
namespace {

TEST_F(TrackPageImportTest, ARhythmPatternMaterialTakesANewTrackUpToTheLimit) {
  // Leaves one free slot, filled with audio tracks so that the singing track found at index 29
  // must be the new one.
  for (int index = 0; index < TrackState::kMaxTracks - 1; ++index) AddAudioTrack(work());
  OpenPage();
  const QString flow = OneNoteMidi();
  Material(flow, "flow", 0, "节奏");
  ASSERT_EQ(work().TrackSize(), TrackState::kMaxTracks);
  const auto made = std::dynamic_pointer_cast<SingTrack>(work().GetTrackByIndex(29));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->is_rap_track());
  EXPECT_EQ(made->GetPattern(0)->name(), "节奏");
  EXPECT_EQ(sensor_.events, (QList<ImportSensor::Event>{{"midi", true, "", true}}));

  // The song is now full, so the same request must end in a toast and leave the undo index at 1,
  // from the first import.
  Material(flow, "flow", 0, "节奏");
  EXPECT_EQ(work().TrackSize(), TrackState::kMaxTracks);
  EXPECT_EQ(ToastText(), "超出最大轨道限制");
  EXPECT_EQ(ToastLevel(), ToastMsg::TOAST_INFO);
  EXPECT_EQ(index(), 1);
}

TEST_F(TrackPageImportTest, AnAccompanimentMaterialStartsTheSongWithItsTempo) {
  // Even with this setting off, a song without tracks takes the material's tempo of 95.5.
  WriteSetting(settings::kPreferencesMaterialSetBpm, false);
  OpenPage();
  Material(MakeWav("beat.wav", 2.0), "beat", 95.5f);
  ASSERT_EQ(work().TrackSize(), 1);
  const auto clips = std::dynamic_pointer_cast<AudioTrack>(work().GetTrackByIndex(0));
  ASSERT_EQ(clips->PatternCount(), 1);
  EXPECT_EQ(clips->GetPattern(0)->real_pos(), 0);
  ASSERT_EQ(work().TempoSize(), 1);
  EXPECT_FLOAT_EQ(FirstBpm(), 95.5f);
  EXPECT_EQ(sensor_.events, (QList<ImportSensor::Event>{{"audio", true, "", true}}));
}

TEST_F(TrackPageImportTest, OtherMaterialKindsDoNothing) {
  OpenPage();
  // Both files exist and both tempos are positive, so the type alone makes the page ignore them.
  Material(OneNoteMidi(), "song", 90);
  Material(MakeWav("beat.wav", 2.0), "", 90);
  EXPECT_EQ(work().TrackSize(), 0);
  EXPECT_EQ(index(), 0);
  EXPECT_TRUE(sensor_.events.isEmpty());
}

TEST_F(TrackPageImportTest, ASeparatedStemLandsOnANewAudioTrackAtTheStart) {
  OpenPage();
  emit TrackModuleService::instance()->SnWaveSplit(MakeWav("vocal.wav", 2.0));
  ASSERT_EQ(work().TrackSize(), 1);
  const auto clips = std::dynamic_pointer_cast<AudioTrack>(work().GetTrackByIndex(0));
  ASSERT_NE(clips, nullptr);
  // The track is named after the file without its extension, vocal.wav giving vocal.
  EXPECT_EQ(clips->name(), "vocal");
  ASSERT_EQ(clips->PatternCount(), 1);
  EXPECT_EQ(clips->GetPattern(0)->real_pos(), 0);
  // The signal carries no tempo, so the song keeps its 120.
  EXPECT_FLOAT_EQ(FirstBpm(), 120);
  EXPECT_EQ(sensor_.events, (QList<ImportSensor::Event>{{"audio", true, "", false}}));
}

TEST_F(TrackPageImportTest, ASeparatedStemAtTheTrackLimitIsRefused) {
  while (work().TrackSize() < TrackState::kMaxTracks) AddAudioTrack(work());
  OpenPage();
  // The song is already full, so the stem must be refused with a toast and no undo step.
  emit TrackModuleService::instance()->SnWaveSplit(MakeWav("vocal.wav", 2.0));
  EXPECT_EQ(work().TrackSize(), TrackState::kMaxTracks);
  EXPECT_EQ(ToastText(), "超出最大轨道限制");
  EXPECT_EQ(index(), 0);
}

TEST_F(TrackPageImportTest, AVocalToMidiResultArrivesWhileItsArraysLive) {
  const auto clips = AddAudioTrack(work());
  const auto source = AddAudioPattern(*clips, 0, 1920);
  OpenPage();
  {
    // The arrays die at the end of this block and the results are read after it, so the receiver
    // has to use or copy them during the emit. The 2 and 1 passed along are their lengths.
    const std::vector<float> pitch{220.0f, 440.0f};
    const std::vector<float> consonant{0.1f};
    emit TrackModuleService::instance()->SnA2MTask(OneNoteMidi(), pitch.data(), 2, consonant.data(),
                                                   1, source);
  }
  ASSERT_EQ(work().TrackSize(), 2);
  const auto track = std::dynamic_pointer_cast<SingTrack>(work().GetTrackByIndex(1));
  ASSERT_EQ(track->PatternCount(), 1);
  const auto pattern = std::dynamic_pointer_cast<SingPattern>(track->GetPattern(0));
  // The consonant length of 0.1 seconds becomes 0.1 * 960 = 96 ticks at 120 BPM.
  EXPECT_EQ(pattern->GetNote(0)->user_consonant_len(), 96);
  // 220 Hz is MIDI pitch 57, and the curve holds it half a semitone higher, at 57.5.
  EXPECT_NEAR(pattern->GetCurve(CurveType::kPitch)[0], 57.5, 1e-4);
  EXPECT_EQ(HistoryTexts(), QStringList{"导入midi"});
}

// ---- MIDI recording into the page's song ------------------------------------------------

// 120 BPM: 960 ticks a second.
class TrackPageRecordTest : public TrackPageImportTest {
 protected:
  void OpenRoll() {
    control_.set_can_operate(true);
    roll_page_ = std::make_unique<QWidget>();
    roll_ = new PianoState(roll_page_.get());
    auto* view = new PianoWidget(roll_, roll_page_.get());
    view->resize(1000, 600);
    roll_page_->resize(view->size());
    roll_page_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(roll_page_.get()));
  }
  // The control counts in seconds, so tick 1920 is passed as 2.0.
  void MoveTo(int tick) { control_.set_cur_play_time(tick / 960.0); }
  void Key(int key, bool on) { emit control_.MidiInput(key, on); }
  void StartTake() { StartMidiTake(control_); }
  // Editing, undo included, waits for the take to end.
  void EndTake() { EndMidiTake(control_); }
  // Takes the roll down while the page and song of the base fixtures still exist.
  ~TrackPageRecordTest() override { roll_page_.reset(); }

  std::unique_ptr<QWidget> roll_page_;
  PianoState* roll_ = nullptr;
};

TEST_F(TrackPageRecordTest, ARecordedNoteBeforeTheWindowOpensItUnderTheNotesStep) {
  const auto track = AddSingTrack(work());
  // The pattern starts at tick 4800 and its window opens 400 ticks in, so it shows ticks 5200 to
  // 6800.
  const auto pattern = AddSingPattern(*track, 4800, 4000);
  pattern->set_play_pos(400);
  pattern->set_play_dur(1600);
  OpenPage();
  OpenRoll();
  roll_->SwitchPattern(track, pattern);
  // Tick 5000 lies inside the pattern but 200 ticks ahead of the window, so the window has to open
  // to the left.
  MoveTo(5000);
  StartTake();
  Key(60, true);
  MoveTo(5400);
  Key(60, false);

  EXPECT_EQ(HistoryTexts(), QStringList{"录制音符"});
  // The note starts at 5000 - 4800 = 200 within the pattern. The window start moves from 400 to
  // 200 and its length grows from 1600 to 1800, so its end stays at 2000.
  EXPECT_EQ(pattern->play_pos(), 200);
  EXPECT_EQ(pattern->play_dur(), 1800);
  ASSERT_EQ(pattern->NoteCount(), 1);
  EndTake();
  // A single undo has to take back both the note and the wider window, as they share one step.
  Undo();
  EXPECT_EQ(pattern->play_pos(), 400);
  EXPECT_EQ(pattern->play_dur(), 1600);
  EXPECT_EQ(pattern->NoteCount(), 0);
}

TEST_F(TrackPageRecordTest, RecordingOnATrackWithoutAnOpenPatternMakesOneAsAStep) {
  const auto track = AddSingTrack(work());
  track->set_rap_track(true);
  OpenPage();
  OpenRoll();
  // No pattern was opened in the roll, so the track to record on is named here, before the take
  // starts.
  control_.set_midi_record_track(track);
  MoveTo(1920);
  StartTake();
  // The pattern is there as soon as the take starts, before a key is pressed.
  ASSERT_EQ(track->PatternCount(), 1);
  const auto made = std::dynamic_pointer_cast<SingPattern>(track->GetPattern(0));
  EXPECT_EQ(made->real_pos(), 1920);
  EXPECT_EQ(made->rap_type(), 1);
  EXPECT_EQ(index(), 1);
  // The new pattern must also have its block in the track view.
  EXPECT_NE(page_state().GetPatternItemByPattern(made), nullptr);
}

}  // namespace
}  // namespace cantiva::test
