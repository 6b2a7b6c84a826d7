// A newcomer's first minutes on the program's own windows against the local world's services.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "dialog_finder.h"
#include "models/config/app_config_center.h"
#include "newcomer_fixture.h"
#include "util/line_util.h"
#include "view/create/create_main_window.h"
#include "view/create/top_bar/top_tool_bar.h"
#include "view/dialog/export/export_audio_setting_dialog.h"
#include "view/home/home_widget.h"
#include "view/material/material_data_item.h"
#include "view/material/material_item_btn.h"
#include "view/material/material_lib_widget.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/piano_widget.h"
#include "wav_reader.h"
#include "works/bean/note/note.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/work.h"

namespace cantiva::test {
namespace {

constexpr int kTicksPerBar = 1920;
// A sung note is well above this level.
constexpr double kAudibleRms = 0.02;
// Half a semitone, as a semitone is 100 cents: the neighbouring semitone would be out of range.
constexpr double kPitchToleranceCents = 50.0;
// After a note: its release, then silence.
constexpr double kReleaseSeconds = 0.2;
// Together with the release this leaves 0.4 s in which silence is measured.
constexpr double kAfterNoteSeconds = 0.6;
// The steady middle of a note, away from its consonant and its release.
constexpr double kSteadyFromShare = 0.3;
constexpr double kSteadyToShare = 0.7;

// Signed distance: 880 Hz against 440 Hz gives 1200, one octave. A measured 0 gives minus
// infinity, which fails the tolerance check rather than passing unnoticed.
double Cents(double measured, double expected) { return 1200.0 * std::log2(measured / expected); }

// The note's steady middle in the heard samples: loud enough, and at the note's pitch.
void ExpectSungAtPitch(const Heard& heard, const TempoMap& tempo, int start, int dur, int pitch) {
  const double begin = tempo.TickToSeconds(start);
  // Both ends are converted as song ticks. Converting |dur| by itself would go wrong when the
  // tempo changes along the song.
  const double end = tempo.TickToSeconds(start + dur);
  // A note from second 4 to 4.5 is measured from 4.15 to 4.35.
  const double from = begin + kSteadyFromShare * (end - begin);
  const double to = begin + kSteadyToShare * (end - begin);
  EXPECT_GT(heard.Loudness(from, to), kAudibleRms) << "at " << from << " s";
  const double sung = heard.PitchHz(from, to);
  EXPECT_LT(std::abs(Cents(sung, LineUtil::GetF0(pitch + 0.5))), kPitchToleranceCents)
      << sung << " Hz at " << from << " s for pitch " << pitch;
}

TEST_F(NewcomerTest, TheQrSignInShowsTheLocalAccountsName) {
  // The name must not be there beforehand, or its appearance would prove nothing. SignInWithQrCode
  // itself waits for it to show, so no check follows the call.
  EXPECT_NE(AccountName(), QString::fromUtf8(local_world::kAccountName));
  SignInWithQrCode();
}

TEST_F(NewcomerTest, TheSingerLibraryListsTheCatalogue) {
  SignInWithQrCode();
  CreateMainWindow* editor = StartCreation();
  ASSERT_NE(editor, nullptr);
  QStringList catalogue;
  for (const QJsonValue& singer : WorldConfig()["users"][0]["singers"].toArray()) {
    // Rap singers are left out of the expected names; an entry without that flag reads as false
    // and stays in.
    if (!singer["metadata"]["rap"].toBool()) catalogue.append(singer["name"].toString());
  }
  // An empty catalogue would make the all_of check below true without a single singer listed.
  ASSERT_FALSE(catalogue.isEmpty());
  // A first run shows the library beside the new work.
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor->singer_dock()->isVisible(); }, kStepTimeoutMs));
  // Reads the labels anew at each poll, because they may be created while the library loads.
  const auto listed = [&] {
    QStringList names;
    for (auto* name : editor->singer_dock()->findChildren<QLabel*>("singer_name_")) {
      names.append(name->text());
    }
    return names;
  };
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const QStringList names = listed();
        // Names beyond the catalogue do not matter; only a missing one keeps the wait going.
        return std::all_of(catalogue.begin(), catalogue.end(),
                           [&](const QString& name) { return names.contains(name); });
      },
      kStepTimeoutMs))
      << "listed: " << listed().join(", ").toStdString()
      << "; catalogue: " << catalogue.join(", ").toStdString();
}

TEST_F(NewcomerTest, TheMaterialLibraryListsBothKindsAndDownloadsOne) {
  SignInWithQrCode();
  CreateMainWindow* editor = StartCreation();
  ASSERT_NE(editor, nullptr);
  // Titles grouped by type, as the services are configured to serve them.
  QMap<QString, QStringList> served;
  for (const QJsonValue& sound : WorldConfig()["sounds"].toArray()) {
    served[sound["type"].toString()].append(sound["title"].toString());
  }
  // Both kinds need at least one entry, or the count comparison below could hold as 0 == 0 before
  // anything has loaded.
  ASSERT_FALSE(served.value(local_world::kAccompanimentType).isEmpty());
  ASSERT_FALSE(served.value(local_world::kRhythmPatternType).isEmpty());

  QPushButton* library_button = editor->top_tool_bar()->form().material_btn;
  ASSERT_TRUE(library_button->isVisible());
  QTest::mouseClick(library_button, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor->material_dock()->isVisible(); }, 5000));
  auto* library = editor->material_dock()->findChild<MaterialLibWidget*>();
  ASSERT_NE(library, nullptr);
  // Collects the titles from the row widgets present at the moment of the call, so it can be
  // polled while rows are still being added.
  const auto titles = [](QListWidget* list) {
    QStringList found;
    for (auto* row : list->findChildren<MaterialDataItem*>()) {
      found.append(row->findChild<QLabel*>("title_label")->text());
    }
    return found;
  };
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // Only the counts are awaited here. The titles are compared afterwards, where a mismatch
        // prints both lists.
        return titles(library->bgm_list()).size() ==
                   served.value(local_world::kAccompanimentType).size() &&
               titles(library->beat_list()).size() ==
                   served.value(local_world::kRhythmPatternType).size();
      },
      kStepTimeoutMs))
      << titles(library->bgm_list()).join(", ").toStdString() << " / "
      << titles(library->beat_list()).join(", ").toStdString();
  // Each kind in its own list, in the library's own order.
  const auto sorted = [](QStringList texts) {
    // The list is passed by value, so sorting leaves the caller's copy as it was.
    texts.sort();
    return texts;
  };
  EXPECT_EQ(sorted(titles(library->bgm_list())),
            sorted(served.value(local_world::kAccompanimentType)));
  EXPECT_EQ(sorted(titles(library->beat_list())),
            sorted(served.value(local_world::kRhythmPatternType)));

  for (QListWidget* list : {library->bgm_list(), library->beat_list()}) {
    // value(0) yields null for a list without rows, where indexing would be undefined.
    MaterialDataItem* row = list->findChildren<MaterialDataItem*>().value(0);
    ASSERT_NE(row, nullptr);
    list->scrollToItem(list->item(1));
    // Checked before the click, so that Ready afterwards is the result of this download and not an
    // earlier state.
    EXPECT_EQ(row->button()->status(), MaterialItemBtn::NotDownloaded);
    QTest::mouseClick(row->button(), Qt::LeftButton, Qt::NoModifier, QPoint(9, 9));
    EXPECT_TRUE(QTest::qWaitFor([&] { return row->button()->status() == MaterialItemBtn::Ready; },
                                kStepTimeoutMs))
        << row->findChild<QLabel*>("title_label")->text().toStdString() << " never downloaded";
  }
}

// Shared start for the tests that need a sung note: NewSungNote goes from the sign-in to a note
// with its lyric, at a tick and pitch fixed here so that the tests know what to expect. It returns
// null when a step leaves nothing to go on with; weaker failures are only recorded, so callers
// check HasFailure() too.
class NewcomerSongTest : public NewcomerTest {
 protected:
  // Tick 3840, two full bars into the song, which leaves room ahead of the note.
  static constexpr int kNoteTick = 2 * kTicksPerBar;
  static constexpr int kNotePitch = 64;

  // Signed in, a new work, and a pen note given the lyric "你".
  std::shared_ptr<const Note> NewSungNote() {
    SignInWithQrCode();
    // SignInWithQrCode returns nothing and its ASSERTs end only that method, so its outcome is
    // asked for here before the home window is used.
    if (HasFatalFailure() || StartCreation() == nullptr) return nullptr;
    // Half a bar long: from tick 3840 to 4800.
    const std::shared_ptr<const Note> note =
        DrawNote(kNoteTick, kNoteTick + kTicksPerBar / 2, kNotePitch);
    if (note == nullptr) return nullptr;
    TypeLyric(note, QString::fromUtf8("你"));
    // Read through the pointer from before the edit, so the lyric has to arrive in this very note.
    EXPECT_EQ(note->lyric(), QString::fromUtf8("你"));
    return note;
  }
};

TEST_F(NewcomerSongTest, ANoteDrawnWithThePenAndGivenALyricIsSungAtItsPitch) {
  const std::shared_ptr<const Note> note = NewSungNote();
  ASSERT_NE(note, nullptr);
  // The note can be valid although an earlier step failed, for instance typing the lyric; playing
  // it would then only add misleading failures.
  ASSERT_FALSE(HasFailure());
  const std::shared_ptr<const Work> work = CurrentWork();
  const TempoMap& tempo = work->tempo_map();
  // A note's position counts from its pattern's start, while the tempo map takes song ticks.
  const int start = Roll()->state()->pattern()->real_pos() + note->pos();
  const double end = tempo.TickToSeconds(start + note->dur());
  // Plays past the note's end so that its silence can be measured: for an end at second 5 it
  // renders up to 5.6 and checks 5.2 to 5.6.
  const Heard heard = PlayAndHear(end + kAfterNoteSeconds);
  // If the playhead stood behind the note's start, the samples would lack its beginning and the
  // shift to sample time could turn negative.
  ASSERT_LE(heard.start, tempo.TickToSeconds(start));
  ExpectSungAtPitch(heard, tempo, start, note->dur(), kNotePitch);
  // The sound is the note's: it ends with it.
  EXPECT_LT(heard.Loudness(end + kReleaseSeconds, end + kAfterNoteSeconds), kAudibleRms);
}

// Picks |text| in the option list a field of the export dialog opens.
void PickExportOption(QWidget* dialog, const char* field, const QString& text) {
  QTest::mouseClick(dialog->findChild<QWidget*>(field), Qt::LeftButton);
  QMenu* menu = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // Looked up inside the wait, since the menu may be created only by the click on the field.
        menu = dialog->findChild<QMenu*>("export_option_menu");
        return menu != nullptr && menu->isVisible();
      },
      5000));
  for (QAction* action : menu->actions()) {
    if (action->text() == text) {
      // Clicks at the entry's place in the menu, the way a user picks it, instead of triggering
      // the action directly.
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                        menu->actionGeometry(action).center());
      return;
    }
  }
  // Reached only when no entry carries the text, as a match returns from inside the loop.
  FAIL() << "no option " << text.toStdString();
}

TEST_F(NewcomerSongTest, ExportToWavWritesTheSungSongAtItsLength) {
  const std::shared_ptr<const Note> note = NewSungNote();
  ASSERT_NE(note, nullptr);
  ASSERT_FALSE(HasFailure());
  QTest::mouseClick(Editor()->top_tool_bar()->form().export_btn_, Qt::LeftButton);
  // Guarded by a QPointer, as the dialog may be deleted once the export is finished.
  QPointer<ExportAudioSettingDialog> dialog =
      WaitForShownDialog<ExportAudioSettingDialog>(kStepTimeoutMs);
  ASSERT_FALSE(dialog.isNull()) << "no export dialog";
  PickExportOption(dialog, "format_field", "WAV");
  auto* name = dialog->findChild<QLineEdit*>("file_name_edit");
  // Typing replaces the selected name, so the file gets exactly the name looked for below.
  name->selectAll();
  QTest::keyClicks(name, "newcomer");
  // The folder is read from the program's export settings, so the test looks where those settings
  // point.
  const QString file = QDir(AppConfigCenter::instance()->getExportSettingModel().getSavePath())
                           .filePath("newcomer.wav");
  QTest::mouseClick(dialog->findChild<QPushButton*>("post_bt"), Qt::LeftButton);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return dialog.isNull() || !dialog->isVisible(); }, kStepTimeoutMs))
      << "the export did not end";
  const WavContents wav = ReadWav(file.toStdString());
  // Ends the test before the frame count is divided by the sample rate and a channel is read.
  ASSERT_GT(wav.channels, 0) << "no WAV file at " << file.toStdString();

  // The song runs from its first pattern's start to its last one's end: here its one pattern.
  const std::shared_ptr<const Work> work = CurrentWork();
  const TempoMap& tempo = work->tempo_map();
  const auto pattern = Roll()->state()->pattern();
  // The played part can begin inside the pattern, so its offset is added to the pattern's
  // position.
  const int song_start = pattern->real_pos() + pattern->play_pos();
  const double song_seconds =
      tempo.TickToSeconds(song_start + pattern->play_dur()) - tempo.TickToSeconds(song_start);
  // Within 10 ms, which is 441 frames at a rate of 44100.
  EXPECT_NEAR(static_cast<double>(wav.frames()) / wav.sample_rate, song_seconds, 0.01);
  // Start 0 takes the file's first sample as song second 0, so the note's song times apply to the
  // samples unshifted.
  const Heard left{0, {"wav", wav.sample_rate, wav.channel(0)}};
  ExpectSungAtPitch(left, tempo, pattern->real_pos() + note->pos(), note->dur(), kNotePitch);
}

}  // namespace
}  // namespace cantiva::test
