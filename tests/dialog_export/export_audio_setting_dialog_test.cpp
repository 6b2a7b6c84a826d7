/*
 * Runs the export settings dialog from its opening to the finished file, with a folder chooser and
 * a usage recorder the tests can inspect. The choices live in a shared settings model, which tests
 * fill before Open and which the dialog updates as the user clicks. Pressing "post_bt" sends a
 * singing request; Respond plays the answer, and AllSingingDone lets the engine write the audio
 * while FailMessage ends the attempt. A success closes the dialog and its popup, whereas a failure
 * leaves the dialog open for another try.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "export_dialog_fixture.h"
#include "modal_answerer.h"
#include "models/config/export_setting_json.h"
#include "song_builder.h"
#include "view/dialog/common/remembered_folder.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/track/audio_track.h"

namespace cantiva::test {
namespace {

using Request = WorkRenderingRequestEvent;
using Response = WorkRenderingResponseEvent;

bool Checked(QWidget* dialog, const char* name) {
  return dialog->findChild<QRadioButton*>(name)->isChecked();
}

TEST_F(ExportDialogTest, OpensWithTheDefaultChoicesAndTheWorksName) {
  // The default folder is read from a new config, apart from the one the dialog works on.
  AppConfigCenter fresh;
  EXPECT_EQ(fresh.getExportSettingModel().getSavePath(),
            QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
  Open();
  EXPECT_EQ(dialog_->size(), QSize(410, 444));
  EXPECT_EQ(dialog_->findChild<QLineEdit*>("file_name_edit")->text(), "song");
  EXPECT_EQ(model().getFileName(), "song");
  EXPECT_EQ(FieldText("format_field"), "MP3");
  EXPECT_EQ(FieldText("quality_field"), "192k bps");
  EXPECT_EQ(FieldText("sample_rate_field"), "44.100 kHz");
  for (const char* first : {"range_all", "tracks_merged", "channels_mono"})
    EXPECT_TRUE(Checked(dialog_, first)) << first;
  EXPECT_FALSE(Popup()->isVisible());
}

TEST_F(ExportDialogTest, TheWorksNameReplacesANameFromAnEarlierExport) {
  model().setFileName("earlier");
  // Only the last suffix is dropped for the name, so "take.two.mela" gives "take.two".
  work().set_project_file_path(out_.filePath("take.two.mela"));
  Open();
  EXPECT_EQ(dialog_->findChild<QLineEdit*>("file_name_edit")->text(), "take.two");
  EXPECT_EQ(model().getFileName(), "take.two");
}

TEST_F(ExportDialogTest, AMissingFolderGivesWayToTheDefaultFolderAndChoicesComeBackChecked) {
  // This folder is never created, so the dialog must replace the path when it opens. The three
  // values of 1 stand for the second button of the range, tracks and channels groups.
  model().setSavePath(out_.filePath("gone"));
  model().setCb1(1);
  model().setCb2(1);
  model().setCb3(1);
  Open();
  EXPECT_EQ(model().getSavePath(), RememberedFolder::DefaultFolder());
  EXPECT_TRUE(QDir(model().getSavePath()).exists());
  for (const char* second : {"range_loop", "tracks_split", "channels_stereo"})
    EXPECT_TRUE(Checked(dialog_, second)) << second;
}

TEST_F(ExportDialogTest, ChoicesLandInTheSharedSettingsAtOnce) {
  Open();
  QTest::mouseClick(dialog_->findChild<QRadioButton*>("range_loop"), Qt::LeftButton);
  QTest::mouseClick(dialog_->findChild<QRadioButton*>("channels_stereo"), Qt::LeftButton);
  EXPECT_EQ(model().getCb1(), 1);
  // The tracks group was not clicked and keeps its first choice, 0.
  EXPECT_EQ(model().getCb2(), 0);
  EXPECT_EQ(model().getCb3(), 1);
  auto* name = dialog_->findChild<QLineEdit*>("file_name_edit");
  name->clear();
  QTest::keyClicks(name, "mix");
  EXPECT_EQ(model().getFileName(), "mix");
  chooser_.answer = out_.filePath("chosen");
  Click("folder_bt");
  EXPECT_EQ(chooser_.titles, QStringList{"选择导出目录"});
  EXPECT_EQ(model().getSavePath(), out_.filePath("chosen"));
  // An empty answer stands for a cancelled folder dialog.
  chooser_.answer.clear();
  Click("folder_bt");
  EXPECT_EQ(model().getSavePath(), out_.filePath("chosen")) << "cancelling keeps the folder";
}

TEST_F(ExportDialogTest, FormatChangesPickTheirFirstQualityAndWavItsTwentyFourBits) {
  Open();
  struct Step {
    int format;
    int quality_index;
    const char* format_text;
    const char* quality_text;
  };
  // Each step is a real change, starting from MP3 at 0. WAV lands on quality 1, the 24 bit entry,
  // while AAC and MP3 land on 0.
  for (const Step& step : {Step{2, 1, "WAV", "24 bit"}, Step{1, 0, "AAC", "128k bps"},
                           Step{0, 0, "MP3", "192k bps"}}) {
    Choose("format_field", step.format);
    EXPECT_EQ(model().getCbox1(), step.format);
    EXPECT_EQ(model().getCbox2(), step.quality_index) << step.format_text;
    EXPECT_EQ(FieldText("format_field"), step.format_text);
    EXPECT_EQ(FieldText("quality_field"), step.quality_text);
  }
  Choose("format_field", 1);
  Choose("quality_field", 1);
  EXPECT_EQ(FieldText("quality_field"), "192k bps");
  // The quality was moved to 1 beforehand, so a reset to AAC's first entry would be noticed.
  Choose("format_field", 1);
  EXPECT_EQ(model().getCbox2(), 1) << "choosing the current format again changes nothing";
  Choose("sample_rate_field", 1);
  EXPECT_EQ(model().getCbox3(), 1);
  EXPECT_EQ(FieldText("sample_rate_field"), "48.000 kHz");
}

TEST_F(ExportDialogTest, AnEmptyNameToastsAndSendsNothing) {
  // A work without a file path has no name to offer, so the name field starts empty.
  work().set_project_file_path(QString());
  Open();
  Click("post_bt");
  EXPECT_EQ(Toast(), "路径或文件名不能为空哦");
  EXPECT_EQ(Sent(Request::Singing), 0);
  EXPECT_FALSE(Popup()->isVisible());
}

TEST_F(ExportDialogTest, RefusingToOverwriteTheMergedFileSendsNoRenderRequest) {
  // Format 1 is AAC, written as .m4a. The existing file must carry exactly that name for the
  // overwrite question to come up.
  model().setCbox1(1);
  QFile existing(out_.filePath("song.m4a"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  Open();
  {
    // The question is modal and holds up the click until it is answered, so the answerer has to be
    // in place first.
    ModalAnswerer answerer({ModalAnswerer::Press("cancel_bt")});
    Click("post_bt");
    EXPECT_EQ(answerer.seen().size(), 1);
  }
  EXPECT_EQ(Sent(Request::Singing), 0);
  EXPECT_TRUE(dialog_->isVisible());
  {
    ModalAnswerer answerer({ModalAnswerer::Press("post_bt")});
    // Return does the same as the export button, and this time the question is accepted. The count
    // of one afterwards proves that the refused attempt sent nothing.
    QTest::keyClick(dialog_, Qt::Key_Return);
  }
  ASSERT_EQ(Sent(Request::Singing), 1);
  EXPECT_TRUE(requests_.last().getParameter().value("export_audio").toBool());
  EXPECT_EQ(PopupText(), "正在准备导出......");
}

TEST_F(ExportDialogTest, AFailedSynthesisShowsTheFailureAndCountsIt) {
  Open();
  Click("post_bt");
  // Neither of these answers ends the attempt, so the popup keeps its text and no event is
  // recorded.
  Respond(Response::Interrupted);
  Respond(Response::UnBlocking);
  EXPECT_EQ(PopupText(), "正在准备导出......") << "other answers change nothing";
  EXPECT_TRUE(sensor_.events.isEmpty());
  Respond(Response::FailMessage);
  EXPECT_EQ(PopupText(), "导出失败，请重新尝试");
  ASSERT_EQ(sensor_.events.size(), 1);
  EXPECT_FALSE(sensor_.events[0].success);
  EXPECT_EQ(sensor_.events[0].reason, "导出失败：AI合成失败");
  EXPECT_EQ(sensor_.events[0].failures, 1);
  EXPECT_EQ(sensor_.events[0].file_name, "song");
  EXPECT_EQ(sensor_.events[0].format, "MP3");
  EXPECT_TRUE(StoredSetting().isEmpty()) << "a failure stores nothing";
  // The first failure has already settled the request, so a second answer finds nothing to count.
  Respond(Response::FailMessage);
  EXPECT_EQ(sensor_.events.size(), 1) << "only the answer to its own request counts";
}

TEST_F(ExportDialogTest, ASongWithoutPatternsIsRefusedByTheEngine) {
  MirrorSong();
  Open();
  Click("post_bt");
  // The synthesis succeeds here, and it is the engine that turns down a song without patterns. The
  // reason therefore differs from that of a failed synthesis.
  Respond(Response::AllSingingDone);
  EXPECT_EQ(PopupText(), "导出失败，请重新尝试");
  ASSERT_EQ(sensor_.events.size(), 1);
  EXPECT_EQ(sensor_.events[0].reason, "导出失败：AudioSDK导出返回失败");
  EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(ExportDialogTest, PerTrackExportWithoutAnUnmutedTrackFails) {
  const auto track = AddAudioTrack(work());
  AddAudioPattern(*track, 0, 960, QString::fromStdString(MakeToneWav("a.wav")));
  // With one file per track, muted tracks are left out. The single track is muted, so nothing
  // remains to export although it has a pattern.
  track->set_mute(true);
  MirrorSong();
  model().setCb2(1);
  Open();
  Click("post_bt");
  Respond(Response::AllSingingDone);
  ASSERT_EQ(sensor_.events.size(), 1);
  EXPECT_EQ(sensor_.events[0].reason, "导出失败：AudioSDK导出返回失败");
}

TEST_F(ExportDialogTest, ALateAnswerAfterACancelStartsNoExport) {
  const auto track = AddAudioTrack(work());
  AddAudioPattern(*track, 0, 960, QString::fromStdString(MakeToneWav("a.wav")));
  MirrorSong();
  Open();
  Click("post_bt");
  // Cancelling drops the pending request, so the two answers below must neither show the popup,
  // record an event nor start an export.
  QTest::mousePress(Popup()->findChild<QLabel*>("shut_down_label"), Qt::LeftButton);
  ASSERT_EQ(Sent(Request::Shutdown), 1);
  EXPECT_EQ(requests_.last().getParameter().value("wr_error_code").toInt(), 1);
  EXPECT_FALSE(Popup()->isVisible());
  // The spy is set up before the answers so that an early end signal is not missed.
  QSignalSpy export_ended(&control_, &AudioControl::ExportAudioEnd);
  Respond(Response::AllSingingDone);
  Respond(Response::FailMessage);
  EXPECT_FALSE(Popup()->isVisible());
  EXPECT_TRUE(sensor_.events.isEmpty());
  // A started export of this short song would end well within this wait.
  EXPECT_FALSE(export_ended.wait(2000));
  EXPECT_FALSE(QFile::exists(out_.filePath("song.mp3")));
  EXPECT_TRUE(dialog_->isVisible());

  // A new attempt lifts the cancelled state, and the popup appears again with its cancel label.
  Click("post_bt");
  EXPECT_TRUE(Popup()->isVisible());
  EXPECT_EQ(PopupText(), "正在准备导出......");
  EXPECT_TRUE(CancelVisible());
}

TEST_F(ExportDialogTest, PerTrackWavFilesAreNumberedOverAllTracksAndNamedSafely) {
  const QString tone = QString::fromStdString(MakeToneWav("a.wav"));
  const auto a = AddAudioTrack(work());
  const auto b = AddAudioTrack(work());
  const auto c = AddAudioTrack(work());
  a->set_name("A");
  b->set_name("B");
  c->set_name("C/D\\E");
  b->set_mute(true);
  for (const auto& track : {a, b, c}) AddAudioPattern(*track, 0, 960, tone);
  MirrorSong();
  model().setCb2(1);
  // Format 2 is WAV and quality 1 its 24 bit entry.
  model().setCbox1(2);
  model().setCbox2(1);
  const QString folder = out_.filePath("X");
  model().setSavePath(folder);
  ASSERT_TRUE(QDir().mkpath(folder));
  Open();
  Click("post_bt");
  Respond(Response::AllSingingDone);
  ASSERT_TRUE(WaitForClosed());
  // Numbers count all tracks, muted ones too: A is 1, the muted B uses up 2 without a file, and
  // the third track gets 3. The slash and the backslash in its name become underscores, since they
  // could separate folders in a path.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files),
            (QStringList{"#1_song_A.wav", "#3_song_C_D_E.wav"}));
}

TEST_F(ExportDialogTest, AFolderRemovedSinceTheDialogOpenedFailsAndIsNotMadeAgain) {
  const auto track = AddAudioTrack(work());
  AddAudioPattern(*track, 0, 960, QString::fromStdString(MakeToneWav("a.wav")));
  MirrorSong();
  const QString folder = out_.filePath("chosen");
  // The folder must exist while the dialog opens, or the default folder would take its place. It
  // is removed only afterwards, so the export itself meets the missing folder.
  ASSERT_TRUE(QDir().mkpath(folder));
  model().setSavePath(folder);
  Open();
  ASSERT_TRUE(QDir(folder).removeRecursively());
  Click("post_bt");
  Respond(Response::AllSingingDone);
  // Ends either way: failed with the dialog open, or written and closed.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return dialog_.isNull() || PopupText() == "导出失败，请重新尝试"; }));
  EXPECT_FALSE(QDir(folder).exists());
  ASSERT_FALSE(dialog_.isNull());
  EXPECT_EQ(PopupText(), "导出失败，请重新尝试");
}

TEST_F(ExportDialogTest, ASuccessStoresTheChoicesClearsTheCountersAndClosesBoth) {
  const auto track = AddAudioTrack(work());
  AddAudioPattern(*track, 0, 960, QString::fromStdString(MakeToneWav("a.wav")));
  MirrorSong();
  model().setCbox1(1);
  model().setCb3(1);
  // Raises the export counter to 1, so that the zero at the end proves a reset and not an
  // untouched start. The failed first attempt does the same for the failure counter.
  config_.IncreaseExportNum();
  Open();
  Click("post_bt");
  Respond(Response::FailMessage);
  Popup()->hide();
  Click("post_bt");
  Respond(Response::AllSingingDone);
  // Only the first four characters are compared because the percentage after them depends on how
  // far the export has come.
  EXPECT_EQ(PopupText().left(4), "正在导出");
  // Taken before the dialog closes, as the popup can no longer be looked up through it afterwards.
  QPointer<ExportAudioProgressDialog> popup = Popup();
  ASSERT_TRUE(WaitForClosed());
  // Carries out the deletions requested on closing, so that both pointers turn null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog_.isNull());
  EXPECT_TRUE(popup.isNull());
  EXPECT_TRUE(QFile::exists(out_.filePath("song.m4a")));
  ASSERT_EQ(sensor_.events.size(), 2);
  EXPECT_TRUE(sensor_.events[1].success);
  EXPECT_EQ(sensor_.events[1].exports, 1);
  EXPECT_EQ(sensor_.events[1].failures, 1);
  EXPECT_EQ(sensor_.events[1].format, "AAC");
  EXPECT_EQ(config_.ExportSettingSnapshot().getExportNum(), 0);
  EXPECT_EQ(config_.ExportSettingSnapshot().getExportFailNum(), 0);
  const ExportSettingModel stored = export_setting_json::Read(StoredSetting());
  EXPECT_EQ(stored.getSavePath(), out_.path());
  EXPECT_EQ(stored.getCbox1(), 1);
  EXPECT_EQ(stored.getCb3(), 1);
}

TEST_F(ExportDialogTest, CancelStoresTheChoicesAndCloses) {
  Open();
  Choose("format_field", 2);
  Click("cancel_bt");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog_.isNull());
  const QJsonObject stored = QJsonDocument::fromJson(StoredSetting().toUtf8()).object();
  // The key "dwg" holds the format index, here WAV. The key "bit" holds the quality index, which
  // the change to WAV set to 1 without a separate choice.
  EXPECT_EQ(stored.value("dwg").toInt(), 2);
  EXPECT_EQ(stored.value("bit").toInt(), 1);
}

}  // namespace
}  // namespace cantiva::test
