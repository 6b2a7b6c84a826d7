/*
 * Drives the two cloud audio tools of the main window, vocal to MIDI and vocal separation, up to
 * the point where a task is queued. A tool starts from the menu, where files_ answers the file
 * dialog, or from a CreateModuleService signal, as for an audio pattern. A ModalAnswerer set up
 * beforehand then works the tool's dialog. The results are read from tasks_, the sensor events and
 * the window's tips. The sound files are made once and shared by all tests.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <map>

#include "audio_fixtures.h"
#include "main_window_fixture.h"
#include "modal_answerer.h"
#include "models/local/setting_keys.h"
#include "models/module/create_module_service.h"
#include "view/create/cloud_task/task_model.h"
#include "view/dialog/common/remembered_folder.h"
#include "works/bean/pattern/audio_pattern.h"

namespace cantiva::test {
namespace {

// Upper limit for a dialog to appear and be answered; the wait ends as soon as the answerer has no
// step left.
constexpr int kDialogWaitMs = 5000;
// Small and mono: a 300 s file stays a few megabytes.
constexpr int kToneRate = 8000;
const QString kVocalToMidi = QStringLiteral("人声转midi");
const QString kSeparation = QStringLiteral("人声伴奏分离");
const QString kFromMenu = QStringLiteral("菜单栏入口");
const QString kFromPattern = QStringLiteral("右键音频入口");

class CloudToolsTest : public MainWindowTest {
 protected:
  // Writing 300 s files for every test would be slow, so they are made once per suite. They sit
  // just inside and just outside the accepted range.
  static void SetUpTestSuite() {
    folder_ = new FixtureFolder();
    for (const double seconds : {4.9, 5.0, 300.0, 300.1}) {
      // The length also names the file: 4.9 gives "4.9.wav" and 5.0 gives "5.wav".
      ToneFile tone{
          QString::number(seconds).toStdString() + ".wav", 1, kToneRate, seconds, {440.0}, ""};
      // Keyed by a double, so a test must look a file up with the same literal that is listed
      // above.
      tones_[seconds] = QString::fromStdString(MakeToneFile(folder_->path(), tone).string());
    }
    // The .wav ending lets it pass for sound by name, so only reading its content can reveal the
    // error.
    not_audio_ = QString::fromStdString((*folder_ / "notes.wav").string());
    QFile text(not_audio_);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not audio\n");
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  void SetUp() override { MakeWindow(); }

  void TriggerTool(const QString& tool) {
    QAction* item = Item(Menu(QStringLiteral("工具")), tool);
    // A failed assertion here leaves only this helper, and the calling test goes on.
    ASSERT_NE(item, nullptr);
    item->trigger();
  }
  // The tool chooses |path| in the file dialog.
  void ChooseInMenu(const QString& tool, const QString& path) {
    // Replaces the answers of earlier calls, so the next file dialog gets just this path.
    files_.answers = {path};
    TriggerTool(tool);
  }
  // The dialog of that object name the window shows now, or null.
  QDialog* ShownDialog(const char* name) const {
    auto* dialog = window_->findChild<QDialog*>(QString::fromLatin1(name));
    // A closed dialog can remain a child of the window until it is deleted, so being found is not
    // enough; it must be visible.
    return dialog != nullptr && dialog->isVisible() ? dialog : nullptr;
  }
  static void CloseAndDelete(QDialog* dialog) {
    dialog->close();
    // A plain processEvents() does not run deferred deletes, so they are sent by hand. Otherwise
    // the next search by name could find the old dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Once the last step is done, one more turn of the event loop handles what closing the dialog
  // has queued. The final check fails if a dialog came up that no step was meant for.
  void WaitUntilAnswered(const ModalAnswerer& answerer) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.pending() == 0; }, kDialogWaitMs));
    QCoreApplication::processEvents();
    EXPECT_TRUE(answerer.unanswered().isEmpty());
  }
  QStringList TaskEvents() const { return sensor_.events.filter(QStringLiteral("task_event")); }

  // Static because gtest builds a new fixture object for each test, while the files must outlive
  // them all.
  static inline FixtureFolder* folder_ = nullptr;
  static inline std::map<double, QString> tones_;
  static inline QString not_audio_;
};

TEST_F(CloudToolsTest, OnlyAudioOfFiveToThreeHundredSecondsOpensTheTool) {
  struct Case {
    double seconds;
    bool tool_opens;
  };
  for (const auto& [tool, dialog_name] : {std::pair{kVocalToMidi, "DryToMidiDialog"},
                                          std::pair{kSeparation, "VocalBgmSeparateDialog"}}) {
    // Both limits belong to the accepted range: 5.0 and 300.0 open the tool, 4.9 and 300.1 bring
    // up the limit dialog.
    for (const Case& c :
         {Case{4.9, false}, Case{5.0, true}, Case{300.0, true}, Case{300.1, false}}) {
      SCOPED_TRACE(tool.toStdString() + " " + std::to_string(c.seconds));
      ChooseInMenu(tool, tones_.at(c.seconds));
      QDialog* opened = ShownDialog(c.tool_opens ? dialog_name : "DryLimitDialog");
      ASSERT_NE(opened, nullptr);
      EXPECT_EQ(ShownDialog(c.tool_opens ? "DryLimitDialog" : dialog_name), nullptr);
      // The tool's dialog blocks the window, while the limit notice must leave it usable.
      EXPECT_EQ(opened->isModal() || opened->windowModality() != Qt::NonModal, c.tool_opens);
      CloseAndDelete(opened);
    }
  }
  // Opening and closing a tool's dialog without posting must leave no task and no event behind.
  EXPECT_TRUE(tasks_.isEmpty());
  EXPECT_TRUE(TaskEvents().isEmpty());
}

TEST_F(CloudToolsTest, AFileThatIsNotAudioIsToldAndOpensNothing) {
  for (const QString& tool : {kVocalToMidi, kSeparation}) {
    // Cleared for each tool, so that exactly one tip has to come from this round.
    window_->tips.clear();
    ChooseInMenu(tool, not_audio_);
    EXPECT_EQ(window_->tips, QStringList{QStringLiteral("0 音频文件读取错误")});
    EXPECT_EQ(window_->findChild<QDialog*>(), nullptr);
  }
  EXPECT_TRUE(tasks_.isEmpty());
}

TEST_F(CloudToolsTest, VocalToMidiFromTheMenuAddsOneTaskWithThePitchChoice) {
  for (const bool keep_pitch : {true, false}) {
    SCOPED_TRACE(keep_pitch);
    // Both records are emptied in each round, since the checks below expect exactly one new entry.
    tasks_.clear();
    sensor_.events.clear();
    // The pitch option starts switched on, so one click turns it off and the untouched dialog
    // stands for keep_pitch.
    const ModalAnswerer::Step switch_off = [](QWidget* dialog) {
      QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("pitch_line_option")),
                        Qt::LeftButton);
    };
    // Must exist before the tool is triggered, because the modal dialog may come up while the
    // trigger is still running.
    ModalAnswerer answerer(
        {ModalAnswerer::Press(QStringLiteral("post_bt"), keep_pitch ? nullptr : switch_off)});
    ChooseInMenu(kVocalToMidi, tones_.at(5.0));
    WaitUntilAnswered(answerer);
    EXPECT_EQ(TaskEvents(), QStringList{"task_event 人声转midi " + kFromMenu});
    ASSERT_EQ(tasks_.size(), 1);
    const TaskModel& task = *tasks_.first();
    EXPECT_EQ(task.getTask(), "wav2midi");
    EXPECT_EQ(task.getPath(), tones_.at(5.0));
    // Folder, format and file name matter only to separation and stay empty here.
    EXPECT_EQ(task.getSavePath(), QString());
    EXPECT_EQ(task.getFormat(), QString());
    EXPECT_EQ(task.getFileName(), QString());
    EXPECT_EQ(task.isAddPitch(), keep_pitch);
    EXPECT_EQ(task.getAudioPattern(), nullptr);
    EXPECT_NEAR(task.getDuration(), 5.0, 0.01);
  }
}

TEST_F(CloudToolsTest, VocalToMidiFromAnAudioPatternKeepsThePatternAndAsksForNoFile) {
  const QString path = tones_.at(300.0);
  auto pattern = std::make_shared<AudioPattern>(path, QStringLiteral("vocal"), 0, 480, 0, 480);
  ModalAnswerer answerer({ModalAnswerer::Press(QStringLiteral("post_bt"))});
  // Stands for the audio pattern's entry, which already knows its file. That is why no file dialog
  // may be asked for and why the task must hold this very pattern object.
  emit CreateModuleService::instance()->SnAddA2MTask(path, pattern);
  WaitUntilAnswered(answerer);
  EXPECT_TRUE(files_.asks.isEmpty());
  EXPECT_EQ(TaskEvents(), QStringList{"task_event 人声转midi " + kFromPattern});
  ASSERT_EQ(tasks_.size(), 1);
  EXPECT_EQ(tasks_.first()->getAudioPattern(), pattern);
  EXPECT_EQ(tasks_.first()->getPath(), path);
  EXPECT_NEAR(tasks_.first()->getDuration(), 300.0, 0.01);
}

TEST_F(CloudToolsTest, SeparationAddsOneTaskWithFolderFormatNameAndPitch) {
  const QString output = QDir::tempPath() + "/separated";
  ASSERT_TRUE(QDir().mkpath(output));
  // The tool's dialog takes its output folder from this preference, so it has to be stored before
  // the dialog opens.
  hub_.LocalReqPutData(settings::kGroupPreferences, settings::kPreferencesExportBgmSplitPath,
                       output);
  struct Case {
    const char* name;
    bool from_pattern;
    const char* format_radio;
    QString format;
  };
  // The two cases vary entry and format together. Only the pattern entry supplies a name, "take
  // 1"; the menu leaves the task's file name empty.
  for (const Case& c : {Case{"menu, mp3", false, "mp3_radio", "mp3"},
                        Case{"pattern, wav", true, "wav_radio", "wav"}}) {
    SCOPED_TRACE(c.name);
    tasks_.clear();
    sensor_.events.clear();
    const QString radio = QString::fromLatin1(c.format_radio);
    // The format is chosen in the extra step, which has to happen before post_bt takes over the
    // dialog's values.
    ModalAnswerer answerer({ModalAnswerer::Press(QStringLiteral("post_bt"), [radio](QWidget* d) {
      QTest::mouseClick(d->findChild<QWidget*>(radio), Qt::LeftButton);
    })});
    if (c.from_pattern) {
      emit CreateModuleService::instance()->SnAddWaveSplitTask(tones_.at(5.0),
                                                               QStringLiteral("take 1"));
    } else {
      ChooseInMenu(kSeparation, tones_.at(5.0));
    }
    WaitUntilAnswered(answerer);
    EXPECT_EQ(TaskEvents(), QStringList{"task_event 人声伴奏分离 " +
                                        (c.from_pattern ? kFromPattern : kFromMenu)});
    ASSERT_EQ(tasks_.size(), 1);
    const TaskModel& task = *tasks_.first();
    EXPECT_EQ(task.getTask(), "wavsplit");
    EXPECT_EQ(task.getPath(), tones_.at(5.0));
    EXPECT_EQ(task.getSavePath(), output);
    EXPECT_EQ(task.getFormat(), c.format);
    EXPECT_EQ(task.getFileName(), c.from_pattern ? QStringLiteral("take 1") : QString());
    EXPECT_TRUE(task.isAddPitch());
    EXPECT_EQ(task.getAudioPattern(), nullptr);
    EXPECT_NEAR(task.getDuration(), 5.0, 0.01);
  }
}

TEST_F(CloudToolsTest, CancellingTheFileOrTheToolsDialogAddsNothingAndSendsNothing) {
  for (const QString& tool : {kVocalToMidi, kSeparation}) {
    SCOPED_TRACE(tool.toStdString());
    // Without an answer the file dialog counts as cancelled, so the tool's own dialog must not
    // appear.
    files_.answers.clear();
    TriggerTool(tool);
    EXPECT_EQ(window_->findChild<QDialog*>(), nullptr);
    ModalAnswerer answerer({ModalAnswerer::Press(QStringLiteral("cancel_bt"))});
    ChooseInMenu(tool, tones_.at(5.0));
    WaitUntilAnswered(answerer);
    // Removes the cancelled dialog now, since the next round starts by checking that the window
    // has no dialog at all.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_TRUE(tasks_.isEmpty());
  EXPECT_TRUE(TaskEvents().isEmpty());
}

TEST_F(CloudToolsTest, TheFileDialogStartsInTheStoredFolderOrTheDefaultFolder) {
  const QString fallback = RememberedFolder::DefaultFolder();
  for (const auto& [tool, key] :
       {std::pair{kVocalToMidi, settings::kPreferencesImportA2mPath},
        std::pair{kSeparation, settings::kPreferencesImportBgmSplitPath}}) {
    SCOPED_TRACE(tool.toStdString());
    // The key is part of the folder's name, so each tool has its own folder and mixing up the two
    // preferences would show.
    const QString stored = QDir::tempPath() + "/start-" + QString::fromLatin1(key);
    ASSERT_TRUE(QDir().mkpath(stored));
    hub_.LocalReqPutData(settings::kGroupPreferences, key, stored);
    files_.asks.clear();
    TriggerTool(tool);
    // The preference still names the folder after it is gone, so the second request must notice
    // this and fall back to the default.
    ASSERT_TRUE(QDir(stored).removeRecursively());
    TriggerTool(tool);
    ASSERT_EQ(files_.asks.size(), 2);
    EXPECT_EQ(files_.asks[0].title, "导入音频");
    EXPECT_EQ(files_.asks[0].filter,
              "音频文件 (*.mp3 *.wav *.flac *.ape *.m4a *.ogg *.mp4 *.mp2);;所有文件 (*.*)");
    EXPECT_EQ(files_.asks[0].folder, stored);
    EXPECT_EQ(files_.asks[1].folder, fallback);

    // The 4.9 s file is too short for the tool, yet its folder must be remembered: the choice of
    // the file counts, not its acceptance.
    ChooseInMenu(tool, tones_.at(4.9));
    EXPECT_EQ(hub_.LocalReqGetQStrData(settings::kGroupPreferences, key, QString()),
              QString::fromStdString(folder_->path().string()));
    CloseAndDelete(ShownDialog("DryLimitDialog"));
  }
}

}  // namespace
}  // namespace cantiva::test
