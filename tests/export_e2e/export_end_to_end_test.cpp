/*
 * Exports a short sung song through the dialog and the engine, then looks at the files left in a
 * temporary folder. A test opens the work first, so that its pattern is known to the engine, then
 * sets the export choices in the config model and clicks the dialog's button. Synthesis and export
 * go on through events, so the helpers serve events until a condition holds or the time runs out.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "event_wait.h"
#include "models/config/app_config_center.h"
#include "program_run.h"
#include "song_builder.h"
#include "sung_bridge_fixture.h"
#include "view/common/toast/cv_toast.h"
#include "view/dialog/export/export_audio_setting_dialog.h"
#include "view/edit/session/song_opening.h"

namespace cantiva::test {
namespace {

constexpr int kTicksPerBar = 1920;
const QList<NoteFields> kNotes = {{0, 480, 60, "我"}, {480, 480, 64, "爱"}};

// The four numbers go into the export model as they stand; file and probe are the name and the
// ffprobe output expected for them.
struct FormatCase {
  int format;
  int quality;
  int sample_rate_index;
  int channels_choice;
  const char* file;
  const char* probe;
};

// What ffprobe reads of the first audio stream.
QString Probe(const QString& file) {
  // With p=0 the compact writer leaves out the section name, so a stereo file gives just
  // "sample_rate=48000|channels=2".
  const ProgramRun run =
      RunProgram("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries",
                             "stream=sample_rate,channels", "-of", "compact=p=0", file});
  // A failed run gives an empty string, so a missing or unreadable file shows up as a mismatch
  // with the expected text.
  return run.exit_code == 0 ? run.out.trimmed() : QString();
}

// One singing pattern on one singing track, opened in the engine; the dialog's choices are the
// test's own, its folder a temporary one.
class ExportEndToEndTest : public SungBridgeTest {
 protected:
  ExportEndToEndTest() {
    work().set_duration(4 * kTicksPerBar);
    work().set_project_file_path(out_.filePath("song.mela"));
    track_ = AddSingTrack(work(), kTestSingerId);
    pattern_ = AddSingPattern(*track_, kTicksPerBar, kTicksPerBar, kNotes);
    config_.getExportSettingModel().setSavePath(out_.path());
  }
  // The dialog has no parent to delete it. If it has already deleted itself, the QPointer is null
  // and the delete does nothing; otherwise it goes here, while the config and toast overrides
  // still stand.
  ~ExportEndToEndTest() override { delete dialog_.data(); }

  void OpenWork() {
    ASSERT_TRUE(bridge_.CreateAudioSdk());
    SongOpening::instance()->Open();
    ASSERT_TRUE(
        ServeEventsUntil([&] { return pattern_->pattern_id().audio_pattern_id != -1; }, kWaitMs));
  }

  // Confirms the dialog and waits until it has closed after the engine wrote the file.
  bool Export() {
    dialog_ = new ExportAudioSettingDialog(nullptr);
    dialog_->show();
    QTest::mouseClick(dialog_->findChild<QPushButton*>("post_bt"), Qt::LeftButton);
    // The null test comes first because a dialog deleted on closing can no longer be asked whether
    // it is visible.
    return ServeEventsUntil([&] { return dialog_.isNull() || !dialog_->isVisible(); }, kWaitMs);
  }

  AppConfigCenter config_;
  ScopedInstanceOverride<AppConfigCenter> scoped_config_{&config_};
  CvToast toast_;
  ScopedInstanceOverride<CvToast> scoped_toast_{&toast_};
  QTemporaryDir out_;
  std::shared_ptr<SingTrack> track_;
  std::shared_ptr<SingPattern> pattern_;
  QPointer<ExportAudioSettingDialog> dialog_;
};

TEST_F(ExportEndToEndTest, TheSungSongBecomesFilesOfTheChosenFormatRateAndChannels) {
  OpenWork();
  for (const FormatCase& c : {FormatCase{2, 0, 1, 1, "song.wav", "sample_rate=48000|channels=2"},
                              FormatCase{0, 0, 0, 0, "song.mp3", "sample_rate=44100|channels=1"},
                              FormatCase{1, 1, 1, 1, "song.m4a", "sample_rate=48000|channels=2"}}) {
    SCOPED_TRACE(c.file);
    ExportSettingModel& model = config_.getExportSettingModel();
    model.setCbox1(c.format);
    model.setCbox2(c.quality);
    model.setCbox3(c.sample_rate_index);
    model.setCb3(c.channels_choice);
    ASSERT_TRUE(Export());
    // Rate and channels would also be right in a file without the voice, so the synthesis is
    // checked separately.
    EXPECT_TRUE(AllFragmentsSung(*pattern_));
    EXPECT_EQ(Probe(out_.filePath(c.file)), c.probe);
  }
}

TEST_F(ExportEndToEndTest, CancellingWhileTheSongIsSungLeavesNoFile) {
  OpenWork();
  config_.getExportSettingModel().setCbox1(2);
  dialog_ = new ExportAudioSettingDialog(nullptr);
  dialog_->show();
  QTest::mouseClick(dialog_->findChild<QPushButton*>("post_bt"), Qt::LeftButton);
  QWidget* popup = dialog_->findChild<QWidget*>("ExportAudioProgressDialog");
  // No events are served between the click and this lookup, so the popup has to be created while
  // the click is handled.
  ASSERT_NE(popup, nullptr);
  QTest::mousePress(popup->findChild<QWidget*>("shut_down_label"), Qt::LeftButton);
  // Whatever the pipeline still answers for the cancelled request starts no export.
  ServeEventsUntil([] { return false; }, 3000);
  // The condition above never holds, so events were served for the whole wait and a late export
  // would have had time to leave its file.
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(QDir(out_.path()).entryList({"song.*"}, QDir::Files), QStringList{});
}

}  // namespace
}  // namespace cantiva::test
