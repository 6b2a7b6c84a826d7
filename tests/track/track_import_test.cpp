/*
 * Checks how audio, MIDI, vocal-to-MIDI results, recorded notes and dropped files end up in the
 * song. A typical test prepares tracks and tempos directly on the work, calls OpenView, drives
 * TrackState by a handler, signal or drag, answers a dialog or notice if one is due, and then
 * compares song, undo history, toast and analytics events. The direct preparation leaves no undo
 * step, so history checks see the import alone. The fixtures build on each other: audio helpers
 * first, then MIDI file writing, then vocal results and drops.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUndoCommand>
#include <QUrl>
#include <cmath>
#include <functional>

#include "audio/context_bridge.h"
#include "import_fixture.h"
#include "models/local/setting_keys.h"
#include "smf_bytes_builder.h"
#include "song_builder.h"
#include "util/path_utils.h"
#include "view/track/item/base_pattern_item.h"
#include "works/bean/track/audio_track.h"

namespace cantiva::test {
namespace {

using namespace smf_bytes;

// Microseconds per quarter note of a tempo.
int Micros(double bpm) { return static_cast<int>(std::lround(60'000'000.0 / bpm)); }

// Pairs of tick and BPM in index order. The comparison is exact, so expected values are tempos a
// float holds without rounding.
QList<std::pair<int, float>> TemposOf(const Work& work) {
  QList<std::pair<int, float>> tempos;
  for (int index = 0; index < work.TempoSize(); ++index) {
    tempos.append({work.GetTempoByIndex(index)->pos(), work.GetTempoByIndex(index)->tempo()});
  }
  return tempos;
}

// The order is real_pos, real_dur, play_pos, play_dur. play_pos counts from the pattern's own
// start: real_pos 4800 with play_pos 400 means the window opens at tick 5200.
QList<std::tuple<int, int, int, int>> Geometry(const Pattern& pattern) {
  return {{pattern.real_pos(), pattern.real_dur(), pattern.play_pos(), pattern.play_dur()}};
}

// Returns null when the track is not an audio track or holds any number of patterns other than
// one, so a stray second clip shows up as a failure too.
std::shared_ptr<const AudioPattern> OnlyClip(const Work& work, int track) {
  const auto holder = std::dynamic_pointer_cast<const AudioTrack>(work.GetTrackByIndex(track));
  if (!holder || holder->PatternCount() != 1) return nullptr;
  return std::dynamic_pointer_cast<const AudioPattern>(holder->GetPattern(0));
}

class TrackImportTest : public ImportTest {
 protected:
  // The old tempos are cleared first, so the list given is the song's whole tempo map. It is
  // written straight to the work and adds nothing to the undo history.
  void SetTempos(std::initializer_list<std::pair<int, float>> tempos) {
    work().ClearTempo();
    for (const auto& [tick, bpm] : tempos) work().AddTempo(tick, bpm);
  }
  std::pair<double, double> EngineRange(const Pattern& pattern) {
    // Pending events run before the engine is asked for the clip's range in seconds. Both ends
    // start at -1, a value no real range has, so an unanswered query cannot look like a clip
    // starting at 0.
    ProcessEvents();
    double start = -1, end = -1;
    EXPECT_TRUE(ContextBridge::getRawAudioPatternRealRange(
        pattern.pattern_id().audio_track_id, pattern.pattern_id().audio_pattern_id, start, end));
    return {start, end};
  }
  static QStringList AudioFolderFiles() {
    return QDir(PathUtils::GetAudioDir()).entryList(QDir::Files);
  }
  // Keeps the order of the patterns. A pattern without an item gives a null entry, which makes a
  // comparison with the selected items fail instead of passing on a shorter list.
  QList<BasePatternItem*> ItemsOf(const QList<std::shared_ptr<const Pattern>>& patterns) const {
    QList<BasePatternItem*> items;
    for (const auto& pattern : patterns) items.append(state_->GetPatternItemByPattern(pattern));
    return items;
  }
};

// ---- Audio --------------------------------------------------------------------------------

TEST_F(TrackImportTest, AnAudioFileBecomesTheOnlySelectedPatternOnANewTrackAndPlays) {
  const auto singing = AddSingTrack(work());
  const auto sung = AddSingPattern(*singing, 0, 1920);
  OpenView();
  // Another pattern is selected beforehand, so the selection check below also proves that the
  // import drops the old selection.
  state_->GetPatternItemByPattern(sung)->setSelected(true);
  const QString wav = MakeWav("two.wav", 2.0);

  state_->HandleAudioImport(wav);

  EXPECT_EQ(HistoryTexts(), QStringList{"导入音频"});
  ASSERT_EQ(work().TrackSize(), 2);
  EXPECT_EQ(work().GetTrackByIndex(1)->name(), "two");
  const auto clip = OnlyClip(work(), 1);
  ASSERT_NE(clip, nullptr);
  // The AudioPattern on the right serves just as a carrier for the expected numbers: two seconds
  // at 120 BPM are four quarter notes of 480 ticks, hence 1920.
  EXPECT_EQ(Geometry(*clip), Geometry(AudioPattern(wav, "", 0, 1920, 0, 1920)));
  EXPECT_EQ(clip->name(), "two");
  EXPECT_EQ(state_->SelectedPatternItemList(), ItemsOf({clip}));
  EXPECT_EQ(EngineRange(*clip), std::make_pair(0.0, 2.0));
  // The last flag of an event is true for accompaniment imports and false for a plain file like
  // this one.
  EXPECT_EQ(sensor_.events, (QList<ImportSensor::Event>{{"audio", true, "", false}}));
}

TEST_F(TrackImportTest, AudioOnAGivenTrackFollowsTheTempoAtItsTick) {
  // The tempo changes exactly at the import tick. Measured with the tempo at tick 0 the clip would
  // be 1920 ticks long, so the expected 960 shows that the tempo at 3840 is used.
  SetTempos({{0, 120}, {3840, 60}});
  const auto clips = AddAudioTrack(work());
  OpenView();
  state_->HandleAudioImport(MakeWav("two.wav", 2.0), clips, 3840);
  ASSERT_EQ(work().TrackSize(), 1);
  const auto clip = OnlyClip(work(), 0);
  ASSERT_NE(clip, nullptr);
  // Two seconds at 60 BPM are two quarter notes.
  EXPECT_EQ(Geometry(*clip), Geometry(AudioPattern("", "", 3840, 960, 0, 960)));
}

TEST_F(TrackImportTest, TheSameFileTwiceIsStoredOnce) {
  OpenView();
  const QString wav = MakeWav("two.wav", 2.0);
  state_->HandleAudioImport(wav);
  // With no track given, the second import makes a track of its own even though tick 3840 is free
  // on the first. The two clips then share one path inside the audio folder.
  state_->HandleAudioImport(wav, nullptr, 3840);
  ASSERT_EQ(work().TrackSize(), 2);
  EXPECT_EQ(AudioFolderFiles().size(), 1);
  EXPECT_EQ(OnlyClip(work(), 0)->file_path(), OnlyClip(work(), 1)->file_path());
  EXPECT_TRUE(OnlyClip(work(), 0)->file_path().startsWith(PathUtils::GetAudioDir()));
}

TEST_F(TrackImportTest, AnUnreadableAudioFileIsReportedAndChangesNothing) {
  OpenView();
  // The name ends in .wav but the content is plain text, so the failure has to come from reading
  // the file and not from its extension. The toast appends the path; the analytics message leaves
  // it out.
  const QString broken = WriteFile("broken.wav", "no sound in here");
  state_->HandleAudioImport(broken);
  EXPECT_EQ(ToastText(), "音频加载错误: " + broken);
  EXPECT_EQ(ToastLevel(), ToastMsg::TOAST_ERROR);
  EXPECT_EQ(sensor_.events, (QList<ImportSensor::Event>{{"audio", false, "音频加载错误", false}}));
  EXPECT_EQ(work().TrackSize(), 0);
  EXPECT_EQ(index(), 0);
}

TEST_F(TrackImportTest, AnAccompanimentAsksBeforeItsTempoReplacesTheSongsInOneStep) {
  SetTempos({{0, 120}, {3840, 140}});
  OpenView();
  const QString wav = MakeWav("beat.wav", 2.0);

  // The import stops at the notice: no track exists until it is answered. Accepting then replaces
  // both song tempos by 90 and adds the clip in one command, which is why a single Undo brings
  // back tempos and track count together.
  state_->HandleAudioImport(wav, nullptr, 0, true, 90);
  EXPECT_EQ(work().TrackSize(), 0);
  ASSERT_TRUE(AnswerBgmNotice(true));

  EXPECT_EQ(TemposOf(work()), (QList<std::pair<int, float>>{{0, 90}}));
  EXPECT_EQ(HistoryTexts(), QStringList{"导入音频"});
  ASSERT_EQ(work().TrackSize(), 1);
  // Two seconds at 90 BPM.
  EXPECT_EQ(OnlyClip(work(), 0)->real_dur(), 1440);
  EXPECT_EQ(sensor_.events, (QList<ImportSensor::Event>{{"audio", true, "", true}}));

  Undo();
  EXPECT_EQ(TemposOf(work()), (QList<std::pair<int, float>>{{0, 120}, {3840, 140}}));
  EXPECT_EQ(work().TrackSize(), 0);
}

TEST_F(TrackImportTest, ARejectedAccompanimentNoticeImportsNothing) {
  OpenView();
  state_->HandleAudioImport(MakeWav("beat.wav", 2.0), nullptr, 0, true, 90);
  ASSERT_TRUE(AnswerBgmNotice(false));
  // 120 BPM at tick 0 is the tempo a song has when a test sets none.
  EXPECT_EQ(TemposOf(work()), (QList<std::pair<int, float>>{{0, 120}}));
  EXPECT_EQ(work().TrackSize(), 0);
  EXPECT_EQ(index(), 0);
  EXPECT_TRUE(sensor_.events.isEmpty());
}

// Without the reminder the tempo comes without a notice; one out of range is clamped like a
// MIDI tempo, and one that is no tempo at all leaves the song's.
TEST_F(TrackImportTest, WithoutTheReminderTheAccompanimentTempoAppliesAtOnce) {
  WriteSetting(settings::kPreferencesMaterialSetBpm, false);
  SetTempos({{0, 120}, {3840, 140}});
  OpenView();
  const QString wav = MakeWav("beat.wav", 2.0);
  const struct {
    float bpm;
    QList<std::pair<int, float>> tempos;
  } cases[] = {
      {90, {{0, 90}}},
      {500, {{0, 400}}},
      {10, {{0, 30}}},
      {0, {{0, 120}, {3840, 140}}},
      {-5, {{0, 120}, {3840, 140}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bpm);
    state_->HandleAudioImport(wav, nullptr, 0, true, c.bpm);
    // False means there was no notice to answer, so the import above has already finished by
    // itself.
    EXPECT_FALSE(AnswerBgmNotice(true));
    EXPECT_EQ(TemposOf(work()), c.tempos);
    EXPECT_EQ(work().TrackSize(), 1);
    EXPECT_EQ(HistoryTexts(), QStringList{"导入音频"});
    // Undo restores the two-tempo map for the next case, and clearing the stack removes the undone
    // command, so each round again expects exactly one history entry.
    Undo();
    stack().clear();
  }
}

// ---- MIDI ---------------------------------------------------------------------------------

class TrackMidiImportTest : public TrackImportTest {
 protected:
  // A file of one MIDI track per entry, each holding its notes (and its name when given).
  QString WriteMidi(const QString& name, const QList<QList<TimedMessage>>& tracks) {
    QByteArray body;
    for (const auto& events : tracks) body += Track(events);
    // The header is format 1 with 480 ticks per quarter note, and its track count has to match the
    // number of chunks that follow. File ticks then equal song ticks in an import that keeps the
    // scale.
    return WriteFile(name, Header(1, static_cast<int>(tracks.size()), 480) + body);
  }
  static QList<TimedMessage> Named(const QString& name, QList<TimedMessage> events) {
    // The list is taken by value, so the name goes into a copy at tick 0 and the caller's events
    // stay as they were.
    events.prepend({0, TrackName(name)});
    return events;
  }
};

TEST_F(TrackMidiImportTest, FilesThatBringNothingAreReported) {
  OpenView();
  // The first file ends after the chunk tag and cannot be parsed. The second parses well but
  // carries a tempo and no notes, so it gets the other message.
  const struct {
    QString path;
    QString text;
  } cases[] = {
      {WriteFile("broken.mid", "MThd"), "解析midi文件失败"},
      {WriteMidi("tempo_only.mid", {{{0, SetTempo(Micros(90))}}}), "未找到有效内容"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    sensor_.events.clear();
    // A toast of its own: the shared one queues what comes while it shows.
    CvToast toast;
    ScopedInstanceOverride<CvToast> scoped_toast(&toast);
    state_->HandleMidiImport(c.path);
    EXPECT_EQ(ShownMidiDialog(), nullptr);
    EXPECT_EQ(ShownText(toast), c.text);
    EXPECT_EQ(ShownLevel(toast), ToastMsg::TOAST_ERROR);
    EXPECT_EQ(sensor_.events, (QList<ImportSensor::Event>{{"midi", false, c.text, false}}));
  }
  EXPECT_EQ(work().TrackSize(), 0);
  EXPECT_EQ(index(), 0);
}

TEST_F(TrackMidiImportTest, ConfirmingWithNoRowTickedImportsNothing) {
  OpenView();
  state_->HandleMidiImport(WriteMidi("one.mid", {Notes({{0, 480, 60}})}));
  UntickAllRows();
  // The first two arguments switch the file's tempos and lyrics on or off. The third is true for
  // singing and false for rap, and the fourth is the rap type, as the rap import below shows with
  // false and 3.
  ConfirmMidi(true, true, true, 1);
  EXPECT_EQ(ToastText(), "未选择有效midi");
  EXPECT_EQ(ToastLevel(), ToastMsg::TOAST_INFO);
  EXPECT_EQ(sensor_.events, (QList<ImportSensor::Event>{{"midi", false, "未选择有效midi", false}}));
  EXPECT_EQ(work().TrackSize(), 0);
  EXPECT_EQ(index(), 0);
}

// The song's 100 at tick 0 stays because the file sets nothing there, while its 150 at 7680 goes.
// The file's 500 is clamped to 400 and its 10 to 30. Of the two tempos at 1920 the first wins, so
// the 80 is dropped.
TEST_F(TrackMidiImportTest, FileTemposReplaceTheSongsClampedAndAfterTheSongsFirstSpeed) {
  SetTempos({{0, 100}, {7680, 150}});
  OpenView();
  state_->HandleMidiImport(WriteMidi(
      "tempos.mid",
      {{{960, SetTempo(Micros(500))}, {1920, SetTempo(Micros(10))}, {1920, SetTempo(Micros(80))}},
       Notes({{0, 480, 60}})}));
  ConfirmMidi(true, true, true, 1);
  EXPECT_EQ(TemposOf(work()), (QList<std::pair<int, float>>{{0, 100}, {960, 400}, {1920, 30}}));
  EXPECT_EQ(HistoryTexts(), QStringList{"导入midi"});
  Undo();
  EXPECT_EQ(TemposOf(work()), (QList<std::pair<int, float>>{{0, 100}, {7680, 150}}));
  EXPECT_EQ(work().TrackSize(), 0);
}

TEST_F(TrackMidiImportTest, WithoutTemposOrLyricsTheSongKeepsItsTemposAndNotesSingLa) {
  OpenView();
  QList<TimedMessage> events = Notes({{0, 480, 60}, {480, 960, 62}});
  // Prepending reverses the order: the track begins with the tempo, then the lyric, then the
  // notes. Both are in the file, so the expected 120 BPM and 啦 show that they were left out on
  // request.
  events.prepend({0, Lyric(QStringLiteral("你"))});
  events.prepend({0, SetTempo(Micros(90))});
  state_->HandleMidiImport(WriteMidi("lyrics.mid", {events}), nullptr, 1920);
  ConfirmMidi(false, false, true, 1);
  EXPECT_EQ(TemposOf(work()), (QList<std::pair<int, float>>{{0, 120}}));
  ASSERT_EQ(work().TrackSize(), 1);
  const auto track = std::dynamic_pointer_cast<SingTrack>(work().GetTrackByIndex(0));
  ASSERT_EQ(track->PatternCount(), 1);
  const auto pattern = std::dynamic_pointer_cast<SingPattern>(track->GetPattern(0));
  // The pattern starts at the tick handed to the import, although the file's first note is at 0.
  EXPECT_EQ(pattern->real_pos(), 1920);
  ASSERT_EQ(pattern->NoteCount(), 2);
  for (const auto& note : pattern->notes()) {
    EXPECT_EQ(note->lyric(), "啦");
    EXPECT_EQ(note->pronouncing(), "la");
  }
  EXPECT_EQ(state_->SelectedPatternItemList(), ItemsOf({pattern}));
}

TEST_F(TrackMidiImportTest, ARapImportSingsHeldNotesAsLaOnARapTrack) {
  OpenView();
  QList<TimedMessage> events = Notes({{0, 240, 60}, {240, 480, 62}});
  // The "a" is prepended last and therefore comes before the "-" in the file; both sit at tick 0.
  events.prepend({0, Lyric(QStringLiteral("-"))});
  events.prepend({0, Lyric(QStringLiteral("a"))});
  state_->HandleMidiImport(WriteMidi("rap.mid", {Named("verse", events)}));
  ConfirmMidi(false, true, false, 3);
  ASSERT_EQ(work().TrackSize(), 1);
  const auto track = std::dynamic_pointer_cast<SingTrack>(work().GetTrackByIndex(0));
  EXPECT_TRUE(track->is_rap_track());
  EXPECT_EQ(track->name(), "verse");
  const auto pattern = std::dynamic_pointer_cast<SingPattern>(track->GetPattern(0));
  EXPECT_EQ(pattern->rap_type(), 3);
  EXPECT_EQ(pattern->name(), "verse");
  ASSERT_EQ(pattern->NoteCount(), 2);
  EXPECT_EQ(pattern->GetNote(1)->lyric(), "啦");
  EXPECT_EQ(pattern->GetNote(1)->pronouncing(), "la");
}

// Each row moves one track down from the target. Row a goes to track 1; b meets the audio track 2
// and c the rap track 3, so those two get new singing tracks 5 and 6; d fits track 4. Five tracks
// become seven, and one Undo takes back the new tracks and both filled patterns.
TEST_F(TrackMidiImportTest, RowsOntoATrackFillTheFollowingTracksOfTheKindElseNewOnes) {
  AddSingTrack(work());
  const auto first = AddSingTrack(work());
  AddAudioTrack(work());
  const auto rap = AddSingTrack(work());
  rap->set_rap_track(true);
  const auto fourth = AddSingTrack(work());
  OpenView();
  state_->HandleMidiImport(
      WriteMidi("three.mid",
                {Named("a", Notes({{0, 480, 60}})), Named("b", Notes({{0, 480, 62}})),
                 Named("c", Notes({{0, 480, 64}})), Named("d", Notes({{0, 480, 65}}))}),
      first, 0);
  ConfirmMidi(false, true, true, 1);
  EXPECT_EQ(HistoryTexts(), QStringList{"导入midi"});
  ASSERT_EQ(work().TrackSize(), 7);
  EXPECT_EQ(first->PatternCount(), 1);
  EXPECT_EQ(fourth->PatternCount(), 1);
  EXPECT_EQ(rap->PatternCount(), 0);
  EXPECT_EQ(work().GetTrackByIndex(5)->name(), "b");
  EXPECT_EQ(work().GetTrackByIndex(6)->name(), "c");
  EXPECT_FALSE(std::dynamic_pointer_cast<SingTrack>(work().GetTrackByIndex(6))->is_rap_track());
  Undo();
  EXPECT_EQ(work().TrackSize(), 5);
  EXPECT_EQ(first->PatternCount(), 0);
  EXPECT_EQ(fourth->PatternCount(), 0);
}

TEST_F(TrackMidiImportTest, TheFileDialogRemembersItsFolderAndRefusesAtTheTrackLimit) {
  OpenView();
  const QString path = WriteMidi("one.mid", {Notes({{0, 480, 60}})});
  chooser_.answer = path;
  state_->ImportMidiForFileSelectDialog();
  ASSERT_EQ(chooser_.questions.size(), 1);
  EXPECT_EQ(chooser_.questions[0].title, "导入 MIDI");
  EXPECT_EQ(chooser_.questions[0].filter, "MIDI 文件 (*.mid *.midi);;所有文件 (*.*)");
  ASSERT_NE(ShownMidiDialog(), nullptr);
  ConfirmMidi(false, true, true, 1);
  EXPECT_EQ(work().TrackSize(), 1);
  // The chooser still answers with the same path, so this call opens a second MIDI dialog. What
  // matters is the folder it was asked with; the dialog is closed without importing.
  state_->ImportMidiForFileSelectDialog();
  ASSERT_EQ(chooser_.questions.size(), 2);
  EXPECT_EQ(QDir(chooser_.questions[1].folder), QFileInfo(path).absoluteDir());
  ShownMidiDialog()->close();

  while (work().TrackSize() < TrackState::kMaxTracks) AddAudioTrack(work());
  // The limit is checked before the file question, so the number of questions stays at two.
  state_->ImportMidiForFileSelectDialog();
  EXPECT_EQ(chooser_.questions.size(), 2);
  EXPECT_EQ(ToastText(), "超出最大轨道限制");
  EXPECT_EQ(ToastLevel(), ToastMsg::TOAST_INFO);
}

TEST_F(TrackImportTest, TheMainWindowsImportCommandsPauseAndAskForAFile) {
  OpenView();
  const QString wav = MakeWav("two.wav", 2.0);
  chooser_.answer = wav;
  // The command arrives as a signal from the play control, the route the main window takes.
  // Playback is paused before the outcome is known, so the cancelled MIDI choice below counts as a
  // pause as well.
  emit control_.ImportAudio();
  EXPECT_EQ(pauses(), 1);
  ASSERT_EQ(chooser_.questions.size(), 1);
  EXPECT_EQ(chooser_.questions[0].title, "导入音频");
  EXPECT_TRUE(chooser_.questions[0].filter.startsWith("音频文件 (*.mp3 *.wav"));
  EXPECT_EQ(work().TrackSize(), 1);

  // An empty answer stands for a closed file dialog: no MIDI dialog follows and the song keeps its
  // one track.
  chooser_.answer.clear();
  emit control_.ImportMidi();
  EXPECT_EQ(pauses(), 2);
  EXPECT_EQ(chooser_.questions.size(), 2);
  EXPECT_EQ(ShownMidiDialog(), nullptr);
  EXPECT_EQ(work().TrackSize(), 1);
}

// ---- Vocal to MIDI ------------------------------------------------------------------------

// At 125 BPM a second is 1000 ticks; the file's ticks (made at 120 BPM) follow that scale.
class VocalToMidiTest : public TrackMidiImportTest {
 protected:
  VocalToMidiTest() {
    // 125 beats a minute times 480 ticks over 60 seconds gives 1000 ticks a second. The clip track
    // made next is track 0, which is why the imported one is looked for at index 1.
    SetTempos({{0, 125}});
    clips_ = AddAudioTrack(work());
  }
  // Null unless the import made exactly one track, at index 1, holding a single singing pattern.
  std::shared_ptr<SingPattern> ImportedPattern() {
    if (work().TrackSize() != 2) return nullptr;
    const auto track = std::dynamic_pointer_cast<SingTrack>(work().GetTrackByIndex(1));
    if (!track || track->PatternCount() != 1) return nullptr;
    return std::dynamic_pointer_cast<SingPattern>(track->GetPattern(0));
  }
  std::shared_ptr<AudioTrack> clips_;
};

TEST_F(VocalToMidiTest, TheNotesInsideTheSourcesWindowLandOnANewSingingTrack) {
  const auto source = AddAudioPattern(*clips_, 0, 5000);
  // The window is 1000 to 3000 ticks, that is 1 s to 3 s, so the first and the last note of the
  // file fall outside. File ticks run at 960 a second: 1152 is 1.2 s and lands on 1200, 2400 is
  // 2.5 s and lands on 2500.
  source->set_play_pos(1000);
  source->set_play_dur(2000);
  OpenView();
  // 0..0.5 s, 1.2..1.6 s, 2..2.4 s, 2.5..2.8 s and 3.5..4 s.
  const QString path = WriteMidi(
      "a2m.mid",
      {Notes(
          {{0, 480, 60}, {1152, 1536, 62}, {1920, 2304, 64}, {2400, 2688, 65}, {3360, 3840, 67}})});
  // The values belong to the notes that are kept, not to the file's notes: 0.1 goes to the note at
  // 1.2 s and becomes 100. Counted from the file's first note, that note would get the 0.0.
  const float consonants[] = {0.1f, 0.0f, 0.2f};
  state_->HandleA2MMid(path, nullptr, 0, consonants, 2, source);

  EXPECT_EQ(HistoryTexts(), QStringList{"导入midi"});
  const auto pattern = ImportedPattern();
  ASSERT_NE(pattern, nullptr);
  EXPECT_FALSE(std::dynamic_pointer_cast<SingTrack>(work().GetTrackByIndex(1))->is_rap_track());
  ASSERT_EQ(pattern->NoteCount(), 3);
  EXPECT_EQ(pattern->real_pos() + pattern->GetNote(0)->pos(), 1200);
  EXPECT_EQ(pattern->real_pos() + pattern->GetNote(1)->pos(), 2000);
  EXPECT_EQ(pattern->real_pos() + pattern->GetNote(2)->pos(), 2500);
  EXPECT_EQ(pattern->GetNote(0)->user_consonant_len(), 100);
  // A zero leaves the note alone, and values past the count are not read.
  EXPECT_EQ(pattern->GetNote(1)->user_consonant_len(), 0);
  EXPECT_EQ(pattern->GetNote(2)->user_consonant_len(), 0);
  EXPECT_TRUE(sensor_.events.isEmpty());
  Undo();
  EXPECT_EQ(work().TrackSize(), 1);
}

TEST_F(VocalToMidiTest, PitchFramesBecomeThePatternsPitchCurve) {
  const auto source = AddAudioPattern(*clips_, 0, 3000);
  OpenView();
  const QString path = WriteMidi("a2m.mid", {Notes({{0, 480, 60}})});
  // One frame covers ten curve points. 220 Hz gives 57.5 and 440 Hz gives 69.5, an octave higher.
  // Halfway, at point 5, the curve has the pitch of 330 Hz, so the blend is linear in frequency;
  // blending the pitches would give 63.5. A zero frame becomes -1, and the last frame is held to
  // the pattern's end, as point 100 shows.
  const float frames[] = {220.0f, 440.0f, 0.0f, 330.0f};
  state_->HandleA2MMid(path, frames, 4, nullptr, 0, source);
  const auto pattern = ImportedPattern();
  ASSERT_NE(pattern, nullptr);
  const QList<float>& curve = pattern->GetCurve(CurveType::kPitch);
  ASSERT_GT(curve.size(), 100);
  const double pitch_330 = 12 * std::log2(1.5) + 57.5;
  EXPECT_NEAR(curve[0], 57.5, 1e-4);
  EXPECT_NEAR(curve[5], pitch_330, 1e-3);
  EXPECT_NEAR(curve[10], 69.5, 1e-4);
  EXPECT_FLOAT_EQ(curve[20], -1);
  EXPECT_NEAR(curve[30], pitch_330, 1e-3);
  EXPECT_NEAR(curve[100], pitch_330, 1e-3);
}

TEST_F(VocalToMidiTest, AnUnreadableResultIsToldWithoutAnalytics) {
  const auto source = AddAudioPattern(*clips_, 0, 3000);
  OpenView();
  // The same broken content in a plain MIDI import does record a failed event; here the toast is
  // the sole report.
  state_->HandleA2MMid(WriteFile("broken.mid", "MThd"), nullptr, 0, nullptr, 0, source);
  EXPECT_EQ(ToastText(), "解析midi文件失败");
  EXPECT_EQ(ToastLevel(), ToastMsg::TOAST_ERROR);
  EXPECT_TRUE(sensor_.events.isEmpty());
  EXPECT_EQ(work().TrackSize(), 1);
}

// ---- New and recorded patterns ----------------------------------------------------------

TEST_F(TrackImportTest, ANewPatternOnARapTrackIsARapPatternThatStretchesTheSong) {
  const auto rap = AddSingTrack(work());
  rap->set_rap_track(true);
  OpenView();
  // The new pattern is 21120 ticks long, from 3000 to 24120. That passes the fixture's song length
  // of 19200, so the song is extended to the pattern's end plus kExpandTicks.
  state_->CreateNewSingPattern(rap, 3000);
  ASSERT_EQ(rap->PatternCount(), 1);
  const auto pattern = std::dynamic_pointer_cast<SingPattern>(rap->GetPattern(0));
  EXPECT_EQ(pattern->real_pos(), 3000);
  EXPECT_EQ(pattern->real_pos() + pattern->real_dur(), 24120);
  EXPECT_EQ(pattern->rap_type(), 1);
  EXPECT_EQ(work().duration(), 24120 + TrackScene::kExpandTicks);
  EXPECT_EQ(HistoryTexts(), QStringList{"添加分片"});
}

TEST_F(TrackImportTest, ARecordedNoteOpensTheWindowEarlierOrGrowsThePattern) {
  const auto track = AddSingTrack(work());
  const auto pattern = AddSingPattern(*track, 4800, 4000);
  OpenView();
  // The pattern spans 4800 to 8800 and its window 5200 to 6800. A note from 5000 moves the
  // window's start back by 200 and keeps its end. A note ending at 7000 lengthens pattern and
  // window by 21120. One ending exactly at 6800 still fits and changes nothing.
  const struct {
    int start;
    int end;
    QList<std::tuple<int, int, int, int>> geometry;
  } cases[] = {
      {5000, 5400, {{4800, 4000, 200, 1800}}},
      {5400, 7000, {{4800, 4000 + 21120, 400, 1600 + 21120}}},
      {5000, 7000, {{4800, 4000 + 21120, 200, 1600 + 21120}}},
      {5400, 6800, {{4800, 4000, 400, 1600}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    pattern->set_play_pos(400);
    pattern->set_play_dur(1600);
    // The geometry change is attached to the note's own command, so it takes effect when that is
    // pushed and goes away with the same Undo.
    auto* note = new QUndoCommand(QStringLiteral("录制音符"));
    state_->ChangePatternGeometryByMidiRecord(note, pattern, c.start, c.end);
    Push(note);
    EXPECT_EQ(Geometry(*pattern), c.geometry);
    Undo();
    EXPECT_EQ(Geometry(*pattern), (QList<std::tuple<int, int, int, int>>{{4800, 4000, 400, 1600}}));
    stack().clear();
  }
}

TEST_F(TrackImportTest, ARecordingPatternJoinsItsTrackAsOneStep) {
  const auto track = AddSingTrack(work());
  OpenView();
  // The pattern begins just before the song's end at 19200 and reaches 40120, so joining the track
  // has to extend the song as well.
  const auto pattern = std::make_shared<SingPattern>(19000, TrackState::kRecordGrowthTicks);
  state_->CreatePatternByMidiRecord(track, pattern);
  EXPECT_EQ(track->PatternCount(), 1);
  EXPECT_EQ(index(), 1);
  EXPECT_EQ(work().duration(), 19000 + 21120 + TrackScene::kExpandTicks);
  Undo();
  EXPECT_EQ(track->PatternCount(), 0);
}

// ---- Drops --------------------------------------------------------------------------------

class TrackDropTest : public TrackMidiImportTest {
 protected:
  // Drags the file over the view to the row at the tick and drops it there.
  void Drop(const QString& path, int row, int tick, const QString& type = QString(), float bpm = 0,
            const QString& title = QString()) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // The dynamic properties mark a drag from the material library style of source with type,
    // tempo and title. Without a type the drop is an ordinary file drop.
    if (!type.isEmpty()) {
      data.setProperty("type", type);
      data.setProperty("bpm", bpm);
      data.setProperty("title", title);
    }
    const QPoint point = ViewPoint(RowPoint(row, tick));
    // Drag events go to the viewport, where a graphics view receives them, in the order of a real
    // drag. sendEvent returns after delivery, so the mime data on this stack frame outlives its
    // use.
    QWidget* target = widget_->viewport();
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  }
};

TEST_F(TrackDropTest, AnAccompanimentDroppedAnywhereStartsAtTheSongStart) {
  WriteSetting(settings::kPreferencesMaterialSetBpm, false);
  OpenView();
  // The drop point is tick 7680, yet the clip is expected at 0. With the reminder switched off the
  // 96 BPM apply without a notice.
  Drop(MakeWav("beat.wav", 2.0), 0, 4 * 1920, "beat", 96);
  ASSERT_EQ(work().TrackSize(), 1);
  EXPECT_EQ(OnlyClip(work(), 0)->real_pos(), 0);
  EXPECT_EQ(TemposOf(work()), (QList<std::pair<int, float>>{{0, 96}}));
  EXPECT_EQ(sensor_.events, (QList<ImportSensor::Event>{{"audio", true, "", true}}));
}

TEST_F(TrackDropTest, AudioGoesOntoAudioRowsAndTheSpareRowOnly) {
  const auto singing = AddSingTrack(work());
  const auto clips = AddAudioTrack(work());
  OpenView();
  const QString wav = MakeWav("two.wav", 2.0);
  // Row 0 is the singing track and refuses the file, row 1 is the audio track and takes it at the
  // drop tick, and row 2 is the spare row below the last track, where a new track is made.
  Drop(wav, 0, 1920);
  EXPECT_EQ(index(), 0);
  Drop(wav, 1, 1920);
  EXPECT_EQ(clips->PatternCount(), 1);
  EXPECT_EQ(clips->GetPattern(0)->real_pos(), 1920);
  Drop(wav, 2, 960);
  EXPECT_EQ(work().TrackSize(), 3);
  EXPECT_EQ(singing->PatternCount(), 0);
}

TEST_F(TrackDropTest, ARhythmPatternGoesOnARapTrackOrANewOneButNotOnAPlainSingingTrack) {
  const auto singing = AddSingTrack(work());
  const auto rap = AddSingTrack(work());
  rap->set_rap_track(true);
  OpenView();
  const QString flow = WriteMidi("flow.mid", {Notes({{0, 480, 60}})});
  // The same file meets three rows: the plain singing track ignores it, the rap track takes it
  // under the dragged title with rap type 1, and the spare row gets a new rap track. None of them
  // opens the MIDI dialog.
  Drop(flow, 0, 0, "flow", 0, "节奏");
  EXPECT_EQ(singing->PatternCount(), 0);
  EXPECT_EQ(work().TrackSize(), 2);
  Drop(flow, 1, 0, "flow", 0, "节奏");
  ASSERT_EQ(rap->PatternCount(), 1);
  EXPECT_EQ(rap->GetPattern(0)->name(), "节奏");
  EXPECT_EQ(std::dynamic_pointer_cast<SingPattern>(rap->GetPattern(0))->rap_type(), 1);
  Drop(flow, 2, 0, "flow", 0, "节奏");
  ASSERT_EQ(work().TrackSize(), 3);
  const auto made = std::dynamic_pointer_cast<SingTrack>(work().GetTrackByIndex(2));
  EXPECT_TRUE(made->is_rap_track());
  // Named after its default rap singer.
  EXPECT_EQ(made->name(), QString(TrackState::kDefaultRapSingerId) + "歌手");
  EXPECT_EQ(ShownMidiDialog(), nullptr);
}

TEST_F(TrackDropTest, AtTheTrackLimitNoImportMakesAnotherTrack) {
  while (work().TrackSize() < TrackState::kMaxTracks) AddAudioTrack(work());
  OpenView();
  const QString wav = MakeWav("two.wav", 2.0);
  const QString midi = WriteMidi("one.mid", {Notes({{0, 480, 60}})});
  // Rows count from 0, so the row after the last track has the index kMaxTracks.
  const int spare_row = TrackState::kMaxTracks;
  const struct {
    const char* way;
    std::function<void()> import;
  } cases[] = {
      {"audio file", [&] { state_->HandleAudioImport(wav); }},
      {"accompaniment", [&] { state_->HandleAudioImport(wav, nullptr, 0, true, 96); }},
      {"audio dropped on the spare row", [&] { Drop(wav, spare_row, 0); }},
      {"midi dropped on the spare row", [&] { Drop(midi, spare_row, 0); }},
      {"vocal to midi", [&] { state_->HandleA2MMid(midi, nullptr, 0, nullptr, 0, nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    CvToast toast;
    ScopedInstanceOverride<CvToast> scoped_toast(&toast);
    c.import();
    EXPECT_EQ(ShownMidiDialog(), nullptr);
    EXPECT_EQ(work().TrackSize(), TrackState::kMaxTracks);
    EXPECT_EQ(ShownText(toast), "超出最大轨道限制");
    EXPECT_EQ(ShownLevel(toast), ToastMsg::TOAST_INFO);
  }
  EXPECT_EQ(index(), 0);
  // The limit concerns new tracks. Row 0 already exists, so the same file is accepted there.
  Drop(wav, 0, 0);
  EXPECT_NE(OnlyClip(work(), 0), nullptr) << "an existing track still takes a file";
}

// One place is left, while the file has two tracks with notes next to its tempo track. The import
// is refused as a whole: it neither fills the last place nor applies the 90 BPM.
TEST_F(TrackMidiImportTest, AMidiImportNeedingMoreTracksThanAreLeftChangesNothing) {
  while (work().TrackSize() < TrackState::kMaxTracks - 1) AddAudioTrack(work());
  OpenView();
  const auto tempos = TemposOf(work());
  state_->HandleMidiImport(WriteMidi(
      "two.mid", {{{0, SetTempo(Micros(90))}}, Notes({{0, 480, 60}}), Notes({{0, 480, 62}})}));
  ConfirmMidi(true, true, true, 1);
  EXPECT_EQ(ToastText(), "超出最大轨道限制");
  EXPECT_EQ(work().TrackSize(), TrackState::kMaxTracks - 1);
  EXPECT_EQ(TemposOf(work()), tempos) << "the file's tempo is not taken either";
  EXPECT_EQ(index(), 0);
}

TEST_F(TrackDropTest, AMidiFileDroppedOnASingingRowAsksAndLandsThere) {
  const auto singing = AddSingTrack(work());
  OpenView();
  // The upper-case extension is accepted as well. The drop at tick 1000 snaps to 960, since the
  // fixture turns on set_is_adsorb.
  Drop(WriteMidi("song.MID", {Notes({{0, 480, 60}})}), 0, 1000);
  ConfirmMidi(false, true, true, 1);
  ASSERT_EQ(singing->PatternCount(), 1);
  EXPECT_EQ(singing->GetPattern(0)->real_pos(), 960);
}

}  // namespace
}  // namespace cantiva::test
