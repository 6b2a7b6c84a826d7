/*
 * Checks the bar's widgets against the rest of the editor: sizes and texts, the tempo field, undo
 * and redo, the dock switches, exports, the level meter and the rectangles handed to guides. As a
 * rule a test prepares the work, the singers or the parts_ callbacks, builds the bar, then clicks,
 * types or emits a signal and reads the form back. Exports go through parts_: some tests keep its
 * default dialogs and writer, others put lambdas there that record the calls. Toasts are compared
 * as a whole list, so an unexpected extra one fails too.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

#include "modal_answerer.h"
#include "models/module/create_module_service.h"
#include "models/module/shell_module_services.h"
#include "song_builder.h"
#include "top_bar_fixture.h"
#include "view/dialog/common/folder_row.h"
#include "view/undo/command/piano_cell_command.h"

namespace cantiva::test {
namespace {

class TopBarWidgetTest : public TopBarTest {
 protected:
  // Plays with the engine running.
  void PlayRunning() {
    // Space toggles, so the transport has to be stopped when this is called; the second call in
    // the export test relies on the export having paused it.
    QTest::keyClick(bar_.get(), Qt::Key_Space);
    Unblock();
    ASSERT_TRUE(control_.IsSdkPlayIng());
  }
};

TEST_F(TopBarWidgetTest, TheFormCarriesItsNamesSizesAndTexts) {
  MakeBar();
  EXPECT_EQ(bar_->height(), 48);
  const struct {
    const char* name;
    QSize size;
  } controls[] = {{"singer_widget_switch_", {82, 30}},
                  {"undo_btn_", {30, 30}},
                  {"play_container", {122, 32}},
                  {"play_or_pause_btn_", {30, 30}},
                  {"time_show", {106, 30}},
                  {"bpm_container", {75, 30}},
                  {"pushButton", {14, 14}},
                  {"metronome_btn", {25, 28}},
                  {"tone_container", {75, 30}},
                  {"mixer_level", {102, 18}},
                  {"export_btn_", {69, 30}}};
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    const auto* control = bar_->findChild<QWidget*>(c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->size(), c.size);
  }
  EXPECT_EQ(form().singer_widget_switch_->text(), "歌手库");
  EXPECT_EQ(form().export_btn_->text(), "导出");
  EXPECT_NE(bar_->findChild<QWidget*>("VolumeSetWidget"), nullptr);
  EXPECT_FALSE(bar_->styleSheet().isEmpty());
}

TEST_F(TopBarWidgetTest, TheBarBeatAndTimeSignatureFieldsShowTheirWidestTextsWhole) {
  MakeBar();
  // The field keeps a bar and beat in a QTime: the milliseconds carry the bar, 999, and the
  // seconds the beat, 16.
  form().beat_control->setTime(QTime(0, 0, 16, 999));
  ASSERT_EQ(form().beat_control->text(), "999 | 16");
  const struct {
    const char* name;
    QLineEdit* field;
    QWidget* box;
    const char* widest;
  } cases[] = {
      {"bar | beat", form().beat_control->findChild<QLineEdit*>(), form().bar_container,
       "999 | 16"},
      {"time signature", form().beat_edit, form().beat_container, " 16/16 "},
  };
  // A line edit draws its text 2 px in from each side of its contents.
  constexpr int kLineEditTextInset = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.field, nullptr);
    const int room = c.field->contentsRect().width() - 2 * kLineEditTextInset;
    EXPECT_LE(QFontMetrics(c.field->font()).horizontalAdvance(QString::fromLatin1(c.widest)), room);
    // Nothing in the box covers the field, and everything stays within the box's width.
    const QRect field(c.field->mapTo(c.box, QPoint(0, 0)), c.field->size());
    for (const QWidget* part : c.box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      SCOPED_TRACE(part->objectName().toStdString());
      EXPECT_GE(part->geometry().left(), 0);
      EXPECT_LE(part->geometry().right(), c.box->rect().right());
      // Containers of the field overlap it by nature, so they are left out along with the field
      // itself.
      if (!part->isAncestorOf(c.field) && part != c.field) {
        EXPECT_FALSE(part->geometry().intersects(field));
      }
    }
  }
}

TEST_F(TopBarWidgetTest, ATypedTempoShowsThePlayheadsTimeUnderTheNewTempoAtOnce) {
  // At 480 ticks to the quarter, 100 BPM gives 800 ticks a second, and 3.277 x 800 = 2621.6 rounds
  // to tick 2622. The 96.5 BPM typed later gives 772.
  work().ModifyTempo(0, 100.0f);
  work().set_duration(64 * 1920);
  MakeBar();
  control_.set_cur_play_time(3.277);
  ASSERT_EQ(form().time_control_->text(), "00:03:277");
  const QString bar_beat = form().beat_control->text();
  Type(form().bpm_edit, QStringLiteral("96.5"));
  // Tick 2622 (3.277 s at 800 ticks a second) at 772 ticks a second.
  EXPECT_EQ(form().time_control_->text(), "00:03:396");
  // The playhead keeps its tick, and bar and beat depend on ticks alone, so only the time in
  // seconds changes.
  EXPECT_EQ(form().beat_control->text(), bar_beat);
  EXPECT_EQ(control_.cur_play_tick(), 2622);
}

TEST_F(TopBarWidgetTest, UndoAndRedoFollowTheHistory) {
  MakeBar();
  EXPECT_FALSE(form().undo_btn_->isEnabled());
  EXPECT_FALSE(form().redo_btn_->isEnabled());
  // Changes the cells from 8 to 16, so undo must bring back 8 and redo 16.
  Push(new PianoCellCommand(8, 16));
  ASSERT_TRUE(form().undo_btn_->isEnabled());
  Click(form().undo_btn_);
  EXPECT_EQ(work().piano_cells(), 8);
  EXPECT_FALSE(form().undo_btn_->isEnabled());
  ASSERT_TRUE(form().redo_btn_->isEnabled());
  Click(form().redo_btn_);
  EXPECT_EQ(work().piano_cells(), 16);
}

TEST_F(TopBarWidgetTest, TheSingerSwitchFollowsTheDockWithoutClicking) {
  MakeBar();
  QSignalSpy shown(CreateModuleService::instance(), &CreateModuleService::SnShowOrHideSingerDock);
  emit TopBarModuleService::instance()->SingerDockShowOrHide(true);
  EXPECT_TRUE(form().singer_widget_switch_->isChecked());
  // The dock's own report must not go back to it as a request; here only the click asks for a
  // change.
  EXPECT_EQ(shown.count(), 0);
  // The switch is checked by now, so the click unchecks it and asks for the dock to be hidden.
  Click(form().singer_widget_switch_);
  ASSERT_EQ(shown.count(), 1);
  EXPECT_FALSE(shown.at(0).at(0).toBool());
}

TEST_F(TopBarWidgetTest, TheMaterialSwitchIsHiddenWithoutARapSingerAtBuildTime) {
  MakeBar();
  auto rapper = std::make_shared<AISinger>();
  rapper->setIsRap(true);
  singers_.AddSinger(rapper);
  // Handles anything the new singer queued, so that a late reaction would show: the switch is
  // settled when the bar is built.
  ProcessEvents();
  EXPECT_FALSE(form().material_btn->isVisible());
}

TEST_F(TopBarWidgetTest, TheMaterialSwitchShowsAndFollowsTheDockWithARapSinger) {
  auto rapper = std::make_shared<AISinger>();
  rapper->setIsRap(true);
  singers_.AddSinger(rapper);
  MakeBar();
  ASSERT_TRUE(form().material_btn->isVisible());
  QSignalSpy shown(CreateModuleService::instance(), &CreateModuleService::SnShowOrHideMaterialDock);
  emit TopBarModuleService::instance()->MaterialDockShowOrHide(true);
  EXPECT_TRUE(form().material_btn->isChecked());
  EXPECT_EQ(shown.count(), 0);
  Click(form().material_btn);
  ASSERT_EQ(shown.count(), 1);
  EXPECT_FALSE(shown.at(0).at(0).toBool());
}

TEST_F(TopBarWidgetTest, ExportPausesAndInterruptsBeforeTheDialogOpens) {
  struct Opened {
    bool playing;
    int interrupts;
  };
  QList<Opened> opened;
  // Notes the state at the moment the dialog would open, since a check afterwards could not tell
  // whether the pause and the interrupt came before it.
  parts_.open_export_audio_dialog = [&](QWidget* parent) {
    EXPECT_EQ(parent, bar_.get());
    opened.append({control_.is_playing(), interrupts()});
  };
  MakeBar();
  PlayRunning();
  Click(form().export_btn_);
  PlayRunning();
  emit control_.ExportAudio();
  ASSERT_EQ(opened.size(), 2);
  for (const Opened& at : opened) EXPECT_FALSE(at.playing);
  EXPECT_EQ(opened[0].interrupts, 1);
  EXPECT_EQ(opened[1].interrupts, 2);
  EXPECT_FALSE(form().play_or_pause_btn_->isChecked());
}

TEST_F(TopBarWidgetTest, TheAudioExportDialogOpensWindowModalAndGoesWhenClosed) {
  MakeBar();
  emit control_.ExportAudio();
  QPointer<QDialog> dialog = bar_->findChild<QDialog*>("ExportAudioSettingDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
  dialog->close();
  // The closed dialog goes through a deferred delete, which is sent by hand because the test does
  // not return to an event loop that would carry it out. The QPointer then turns null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull());
}

TEST_F(TopBarWidgetTest, TheTempoIconShowsTheMeasuringDialogWithoutBlocking) {
  MakeBar();
  Click(form().pushButton);
  const auto* dialog = bar_->findChild<QDialog*>("ManualSpeedTestDialog");
  ASSERT_NE(dialog, nullptr);
  // Click() has returned with the dialog still open, so it was not run in a loop of its own.
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
}

// The application's own dialog and writer: the name and folder confirmed in the dialog become
// a MIDI file there.
TEST_F(TopBarWidgetTest, TheMidiExportDialogsConfirmationWritesTheFile) {
  AddSingPattern(*AddSingTrack(work()), 0, 1920, {{0, 480, 60}});
  MakeBar();
  QTemporaryDir folder;
  // Put in place before the export is requested: the checks follow right after the emit, so the
  // dialog must be filled in and confirmed within it.
  ModalAnswerer answerer({ModalAnswerer::Press("确认", [&](QWidget* dialog) {
    dialog->findChild<QLineEdit*>("name_edit")->setText(QStringLiteral("歌"));
    dialog->findChild<FolderRow*>()->setFolder(folder.path());
  })});
  emit control_.ExportMidi();
  EXPECT_TRUE(answerer.unanswered().isEmpty());
  QFile written(folder.filePath("歌.mid"));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // The tag a Standard MIDI File begins with.
  EXPECT_EQ(written.read(4), "MThd");
  const QList<TipNotingBar::Tip> expected = {{"导出成功", ToastMsg::TOAST_SUCCESS}};
  EXPECT_EQ(tips(), expected);
}

// Replaces the dialog and the writer by callbacks. The dialog hands over name_ and folder_ at
// once, read at the time of the call, so a test can change them between exports. The writer notes
// each path and writes just the four-byte tag.
class MidiExportTest : public TopBarWidgetTest {
 protected:
  MidiExportTest() {
    parts_.run_export_midi_dialog = [this](const TopBarParts::ChosenMidiTarget& chosen) {
      ++dialogs_;
      chosen(name_, folder_);
    };
    parts_.export_midi = [this](const QString& path) {
      written_.append(path);
      QSaveFile file(path);
      // A failure at one of these steps returns false, which the bar has to report as a failed
      // export. QSaveFile puts the file in place only at commit().
      return file.open(QIODevice::WriteOnly) && file.write("MThd") == 4 && file.commit();
    };
  }
  void AddNote() { AddSingPattern(*AddSingTrack(work()), 0, 1920, {{0, 480, 60}}); }

  QTemporaryDir dir_;
  QString name_ = QStringLiteral("歌");
  // Taken from dir_, which therefore has to be declared first.
  QString folder_ = dir_.path();
  int dialogs_ = 0;
  QStringList written_;
};

TEST_F(MidiExportTest, WithoutNotesNoDialogOpens) {
  AddSingTrack(work());
  MakeBar();
  emit control_.ExportMidi();
  EXPECT_EQ(dialogs_, 0);
  const QList<TipNotingBar::Tip> expected = {{"未找到有效数据", ToastMsg::TOAST_INFO}};
  EXPECT_EQ(tips(), expected);
}

TEST_F(MidiExportTest, AWrittenFileIsASuccessAndAnUnwritableFolderAFailure) {
  AddNote();
  MakeBar();
  emit control_.ExportMidi();
  ASSERT_EQ(dialogs_, 1);
  EXPECT_TRUE(QFile::exists(dir_.filePath("歌.mid")));

  // A "folder" that is a file takes no file, for the superuser neither.
  folder_ = dir_.filePath("歌.mid");
  emit control_.ExportMidi();
  // The writer was asked both times, so the second toast comes from its failure and not from a
  // refused name.
  EXPECT_EQ(written_.size(), 2);
  const QList<TipNotingBar::Tip> expected = {{"导出成功", ToastMsg::TOAST_SUCCESS},
                                             {"导出失败", ToastMsg::TOAST_ERROR}};
  EXPECT_EQ(tips(), expected);
}

TEST_F(MidiExportTest, ANameWithAFolderStepIsRefusedAndNothingIsWritten) {
  AddNote();
  MakeBar();
  // Separators of both kinds and a bare parent step are refused before the writer is called, so
  // the folder stays empty.
  for (const char* name : {"../歌", "a/b", "..", "a\\b"}) {
    SCOPED_TRACE(name);
    bar_->tips.clear();
    name_ = QString::fromUtf8(name);
    emit control_.ExportMidi();
    EXPECT_TRUE(written_.isEmpty());
    const QList<TipNotingBar::Tip> expected = {{"导出失败", ToastMsg::TOAST_ERROR}};
    EXPECT_EQ(tips(), expected);
  }
  EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

TEST_F(TopBarWidgetTest, OnlyTheMastersLevelReachesTheMeter) {
  QList<std::pair<float, float>> shown;
  parts_.show_master_level = [&](QWidget* meter, float left, float right) {
    EXPECT_EQ(meter->objectName(), "VolumeSetWidget");
    shown.append({left, right});
  };
  MakeBar();
  const int master = bridge_.master_track_id();
  ASSERT_GE(master, 0);
  // A level with an id other than the master's comes first and has to be dropped. The master's
  // left and right differ, so swapped channels would show.
  emit control_.RmsChanged(master + 1, 0.9f, 0.9f);
  emit control_.RmsChanged(master, 0.25f, 0.5f);
  const QList<std::pair<float, float>> expected = {{0.25f, 0.5f}};
  EXPECT_EQ(shown, expected);
}

TEST_F(TopBarWidgetTest, GuidesGetRectanglesAroundTheirControls) {
  MakeBar();
  const QRect play(form().play_or_pause_btn_->mapTo(bar_.get(), QPoint()),
                   form().play_or_pause_btn_->size());
  // Five pixels wider at the left, right and bottom: the 30 x 30 button gives a 40 x 35 rectangle.
  EXPECT_EQ(bar_->GetPlayBtnRect(), play.adjusted(-5, 0, 5, 5));
  const QRect info(form().info_container->mapTo(bar_.get(), QPoint()),
                   form().info_container->size());
  // Moved 5 px to the right and 5 px wider, so the left edge shifts by 5 and the right edge by 10.
  EXPECT_EQ(bar_->GetSongInfoRect(),
            QRect(info.x() + 5, info.y(), info.width() + 5, info.height()));
  EXPECT_EQ(bar_->GetRecordBtnPos(), form().record_midi_btn_->mapTo(bar_.get(), QPoint()));
  EXPECT_GT(bar_->GetPlayBtnRect().x(), 0);
}

}  // namespace
}  // namespace cantiva::test
