// The editor window's open and save flow and the unsaved-changes prompt, on the real works
// service: files come from a recording file chooser, the prompt is answered with the keyboard
// and the mouse, and fixture projects are written by our own writer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThreadPool>

#include "log_capture.h"
#include "main_window_fixture.h"
#include "modal_answerer.h"
#include "models/database/user_work_info.h"
#include "models/local/setting_keys.h"
#include "models/work/user_work_center.h"
#include "song_builder.h"
#include "song_json.h"
#include "view/create/create_main_presenter.h"
#include "view/dialog/common/remembered_folder.h"
#include "works/bean/work.h"
#include "works/project/project_file_manager.h"

namespace cantiva::test {
namespace {

// qWaitFor returns as soon as its condition holds, so this bound costs time only when a test is
// about to fail.
constexpr int kWaitMs = 10000;
const QString kOpenCaption = QStringLiteral("打开工程");
const QString kOpenFilter = QStringLiteral("Tunevale·Cantiva Project (*.mela3 *.mela)");
const QString kSaveFilter = QStringLiteral("Tunevale·Cantiva Project (*.mela3)");

// Drives the window through its menus and reads the outcome from the log, the tips, the stored
// settings and the file chooser's recorded asks. Much of that arrives through the event loop, so
// the helpers that wait keep it running instead of checking once.
class ProjectFlowTest : public MainWindowTest {
 protected:
  // The works database, as far as recording an opened file goes.
  ProjectFlowTest() {
    // Passing database_ as the context ends the connection when that member is destroyed, so the
    // lambda can't run on a fixture whose own members are gone.
    QObject::connect(&hub_, &ModelProvider::SnReqInsertWorkInfoByDB, &database_,
                     [this](int temp_id, const std::shared_ptr<UserWorkInfo>& info) {
                       // The reply is queued, so it arrives after the request has returned, and
                       // only once the event loop runs. Capturing info by value keeps the record
                       // alive until then.
                       QMetaObject::invokeMethod(
                           &database_,
                           [this, temp_id, info] {
                             // The temporary id goes back unchanged beside the new one, which lets
                             // the asker match the reply to its request. The first id given out is
                             // 501.
                             emit hub_.SnRepInsertWorkInfoSuccessByDb(++last_id_, temp_id, info);
                           },
                           Qt::QueuedConnection);
                     });
  }

  // A project with one singing note, written by our writer.
  QString WriteProject(const QString& name) {
    const QString path = QDir(dir_.path()).filePath(name);
    const SingSong song = MakeSingSong({{0, 480, 62, QStringLiteral("啊")}});
    // An EXPECT, because gtest's ASSERT macros return without a value and so can't be used in a
    // function that returns one.
    EXPECT_TRUE(ProjectFileManager().WriteWorkFile(song.work, path));
    return path;
  }
  // The works service was asked to open (type, id, path).
  bool AskedToOpen(const LogCapture& log, int type, int id, const QString& path) {
    // The path is filled in last: each arg() replaces the lowest marker left, so a percent sign in
    // the path can't be taken for one. The separators are full-width commas and must match the
    // logged text exactly.
    const std::string asked =
        QStringLiteral("%1，%2，%3").arg(type).arg(id).arg(path).toStdString();
    // The capture has to exist before the action that is being checked, or the line may be logged
    // before anything records it.
    return QTest::qWaitFor([&] { return log.Contains(google::GLOG_INFO, asked); }, kWaitMs);
  }
  // Tips pile up in the window, so a test that waits for the same text twice must clear them in
  // between, or the second wait ends at once on the old tip.
  bool WaitForTip(const QString& tip) {
    return QTest::qWaitFor([&] { return window_->tips.contains(tip); }, kWaitMs);
  }
  // Looks the dialog up by object name among the window's children. Null means that it is no
  // longer there, so waiting for null waits for its removal and not merely for it to be hidden.
  QProgressDialog* OpenProgress() const {
    return window_->findChild<QProgressDialog*>(QStringLiteral("project_open_progress"));
  }
  // Sets the flag directly, so a test needs no real edit to make the prompt appear.
  void MakeDirty() { window_->presenter()->set_save_works(true); }
  void Trigger(const QString& menu, const QString& item) { Item(Menu(menu), item)->trigger(); }
  // The fallback "unset" tells a key that was never written from one holding an empty string.
  QString Stored(const char* key) {
    return hub_.LocalReqGetQStrData(settings::kGroupPreferences, key, QStringLiteral("unset"));
  }
  QString Saved(const QString& name) { return QDir(dir_.path()).filePath(name); }

  // Answers only while the test lives.
  QObject database_;
  int last_id_ = 500;
};

// The cases share one window, so each starts from whatever the previous one left open. That work
// has to be clean, since a prompt would stop the next action.
TEST_F(ProjectFlowTest, EachPendingActionOnACleanWorkRunsAtOnceWithOrWithoutItsProgress) {
  MakeWindow();
  const QString project = WriteProject(QStringLiteral("drop.mela3"));
  const struct {
    const char* name;
    std::function<void()> act;
    int type;
    int id;
    bool progress;
  } cases[] = {
      {"drop", [&] { window_->OpenDropWorks(project); }, UserWorkCenter::Path, -1, true},
      {"recent", [&] { window_->OpenRecentWorks(7, project); }, UserWorkCenter::Existed, 7, true},
      {"example", [&] { window_->OpenExampleWorks(project); }, UserWorkCenter::Template, -1, true},
      {"new", [&] { Trigger(QStringLiteral("文件"), QStringLiteral("新建")); }, UserWorkCenter::New,
       -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    // The count runs on across the cases, so each compares it with its own starting value.
    const int pauses_before = pauses();
    c.act();
    // Checked before any event is processed: the pause and the progress must already be there when
    // the action returns.
    EXPECT_EQ(pauses(), pauses_before + 1);
    EXPECT_EQ(OpenProgress() != nullptr, c.progress);
    // A new work has no file, so its request carries an empty path.
    EXPECT_TRUE(
        AskedToOpen(log, c.type, c.id, c.type == UserWorkCenter::New ? QString() : project));
    // Every answer of the works service takes the progress down again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return OpenProgress() == nullptr; }, kWaitMs));
    ProcessEvents();
  }
}

// A large file takes long to read: the user may give up, and the work in the window stays.
TEST_F(ProjectFlowTest, CancellingTheOpensProgressKeepsTheWorkInTheWindow) {
  MakeWindow();
  // Holding the pointer also keeps the old work alive, so a new one can't reuse its address and
  // pass the comparison below.
  const std::shared_ptr<Work> before = CurrentWork();
  const QString project = WriteProject(QStringLiteral("large.mela3"));
  // The spy is set before the open so that no success signal can slip by unseen.
  QSignalSpy opened(&works_, &UserWorkCenter::SnOpenWorkSuccessByWorkCenter);
  window_->OpenExampleWorks(project);
  ASSERT_NE(OpenProgress(), nullptr);
  emit OpenProgress()->canceled();
  EXPECT_TRUE(QTest::qWaitFor([&] { return OpenProgress() == nullptr; }, kWaitMs));
  // The order matters: any read still on the global pool finishes first, then ProcessEvents
  // delivers what it queued. A late success would thus be counted before the spy is checked.
  QThreadPool::globalInstance()->waitForDone();
  ProcessEvents();
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_EQ(CurrentWork(), before);
}

TEST_F(ProjectFlowTest, OpenAsksForAProjectFileAndOpensTheChosenOneByPath) {
  MakeWindow();
  const QString project = WriteProject(QStringLiteral("chosen.mela3"));
  // No answer is prepared, so this first dialog counts as cancelled: it is recorded, but must
  // leave the stored folder unset.
  Trigger(QStringLiteral("文件"), kOpenCaption);
  ASSERT_EQ(files_.asks.size(), 1);
  EXPECT_EQ(files_.asks[0].title, kOpenCaption);
  EXPECT_EQ(files_.asks[0].filter, kOpenFilter);
  EXPECT_EQ(Stored(settings::kPreferencesImportWorkPath), "unset");

  LogCapture log;
  files_.answers = {project};
  Trigger(QStringLiteral("文件"), kOpenCaption);
  EXPECT_TRUE(AskedToOpen(log, UserWorkCenter::Path, -1, project));
  // The setting keeps the chosen file's folder, not the file itself.
  EXPECT_EQ(Stored(settings::kPreferencesImportWorkPath), dir_.path());
  // Tests the pointer first, because there may be no current work while one replaces the other.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return CurrentWork() && CurrentWork()->project_file_path() == project; }, kWaitMs));
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return window_->windowTitle().endsWith("chosen.mela3"); }, kWaitMs));
}

TEST_F(ProjectFlowTest, SavingANeverSavedWorkAsksForAFileAndWritesWhatReadsBackEqual) {
  MakeWindow();
  // Adds a second singing track to the one a new work already has, hence the two tracks expected
  // in the file.
  AddSingPattern(*AddSingTrack(*CurrentWork()), 0, 1920, {{0, 480, 64, QStringLiteral("唱")}});
  MakeDirty();
  files_.answers = {Saved(QStringLiteral("song.mela3"))};
  Trigger(QStringLiteral("文件"), QStringLiteral("保存"));
  ASSERT_EQ(files_.asks.size(), 1);
  EXPECT_EQ(files_.asks[0].title, "工程保存");
  EXPECT_EQ(files_.asks[0].filter, kSaveFilter);
  EXPECT_EQ(files_.asks[0].suffix, ".mela3");
  // The tip marks the end of the save; the checks below and the read of the file depend on it.
  ASSERT_TRUE(WaitForTip(QStringLiteral("0 工程保存成功")));
  EXPECT_EQ(Stored(settings::kPreferencesExportWorkPath), dir_.path());
  EXPECT_FALSE(window_->presenter()->need_save_works());
  EXPECT_EQ(window_->windowTitle(), "Tunevale·Cantiva - song.mela3");
  const std::shared_ptr<Work> read = UserWorkCenter::ParseWorkFile(Saved("song.mela3"));
  ASSERT_NE(read, nullptr);
  // What our writer makes of the open work reads back the same as what the save wrote.
  const QString reference = Saved(QStringLiteral("reference.mela3"));
  ASSERT_TRUE(ProjectFileManager().WriteWorkFile(CurrentWork(), reference));
  const std::shared_ptr<Work> expected = UserWorkCenter::ParseWorkFile(reference);
  ASSERT_NE(expected, nullptr);
  // Without this count, both sides could lose the added track and still compare equal.
  ASSERT_EQ(read->GetAllSingTrack().size(), 2);
  EXPECT_EQ(SongToJson(*read), SongToJson(*expected));
}

TEST_F(ProjectFlowTest, TheSaveDialogProposesTheWorksNameInAFolderThatExists) {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  // The test means something only where the desktop folder is missing. The last line checks that
  // neither dialog created it.
  ASSERT_FALSE(QDir(desktop).exists());
  MakeWindow();
  files_.answers = {Saved(QStringLiteral("first.mela3"))};
  Trigger(QStringLiteral("文件"), QStringLiteral("保存"));
  ASSERT_TRUE(WaitForTip(QStringLiteral("0 工程保存成功")));
  ASSERT_EQ(files_.asks.size(), 1);
  EXPECT_EQ(files_.asks[0].name, "未命名工程.mela3");
  EXPECT_EQ(files_.asks[0].folder, RememberedFolder::DefaultFolder());
  EXPECT_TRUE(QDir(files_.asks[0].folder).exists());

  Trigger(QStringLiteral("文件"), QStringLiteral("另存为"));
  ASSERT_EQ(files_.asks.size(), 2);
  // After the save, the proposal follows the work's own file: its name and its folder replace the
  // defaults.
  EXPECT_EQ(files_.asks[1].name, "first.mela3");
  EXPECT_EQ(files_.asks[1].folder, dir_.path());
  EXPECT_FALSE(QDir(desktop).exists());
}

TEST_F(ProjectFlowTest, SaveAsLeavesTitleAndFlagAloneAndTheNextSaveWritesTheOriginalFile) {
  MakeWindow();
  files_.answers = {Saved(QStringLiteral("first.mela3"))};
  Trigger(QStringLiteral("文件"), QStringLiteral("保存"));
  ASSERT_TRUE(WaitForTip(QStringLiteral("0 工程保存成功")));
  const QString title = window_->windowTitle();

  // The work is made dirty again so that a copy which wrongly cleared the flag would show.
  MakeDirty();
  files_.answers = {Saved(QStringLiteral("copy.mela3"))};
  Trigger(QStringLiteral("文件"), QStringLiteral("另存为"));
  ASSERT_EQ(files_.asks.size(), 2);
  EXPECT_EQ(files_.asks[1].title, "工程另存为");
  ASSERT_TRUE(WaitForTip(QStringLiteral("0 工程另存成功")));
  EXPECT_TRUE(QFile::exists(Saved("copy.mela3")));
  EXPECT_EQ(window_->windowTitle(), title);
  EXPECT_TRUE(window_->presenter()->need_save_works());

  // With the original deleted, its return proves that the next save wrote there and not to the
  // copy.
  ASSERT_TRUE(QFile::remove(Saved("first.mela3")));
  // The first save left this same tip behind, so without clearing it the wait below would end at
  // once.
  window_->tips.clear();
  Trigger(QStringLiteral("文件"), QStringLiteral("保存"));
  ASSERT_TRUE(WaitForTip(QStringLiteral("0 工程保存成功")));
  // Still two asks: the work knows its file, so this save opens no dialog.
  EXPECT_EQ(files_.asks.size(), 2);
  EXPECT_TRUE(QFile::exists(Saved("first.mela3")));
  EXPECT_FALSE(window_->presenter()->need_save_works());
}

// No answers are prepared, so each dialog is cancelled and can't change the stored folder itself.
TEST_F(ProjectFlowTest, ADeletedStoredFolderMakesEitherDialogStartInTheDefaultFolder) {
  const struct {
    const char* key;
    const char* item;
  } cases[] = {{settings::kPreferencesImportWorkPath, "打开工程"},
               {settings::kPreferencesExportWorkPath, "保存"}};
  MakeWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    const QString gone = Saved(QString::fromLatin1(c.key));
    hub_.LocalReqPutData(settings::kGroupPreferences, c.key, gone);
    Trigger(QStringLiteral("文件"), QString::fromUtf8(c.item));
    ASSERT_FALSE(files_.asks.isEmpty());
    // Taking the ask out of the list leaves it empty, so the check before it sees only a new
    // dialog in the next case.
    EXPECT_EQ(files_.asks.takeLast().folder, RememberedFolder::DefaultFolder());
    // Falling back must not overwrite the setting: once the folder exists again, the next dialog
    // starts there.
    EXPECT_EQ(Stored(c.key), gone);
    ASSERT_TRUE(QDir().mkpath(gone));
    Trigger(QStringLiteral("文件"), QString::fromUtf8(c.item));
    EXPECT_EQ(files_.asks.takeLast().folder, gone);
  }
}

TEST_F(ProjectFlowTest, TheRecentMenuListsFifteenByBaseNameGrowsByOneAndOpensByRecordedPath) {
  MakeWindow();
  CurrentWork()->set_project_file_path(QStringLiteral("/works/open.mela3"));
  QList<std::shared_ptr<UserWorkInfo>> recorded;
  for (int i = 0; i < 20; ++i) {
    auto info = std::make_shared<UserWorkInfo>();
    info->SetId(100 + i);
    // The double suffix shows that only the last one is dropped: "song0.v2.mela3" is listed as
    // "song0.v2". Record 3 gets the path of the open work, which the menu must leave out.
    info->SetPath(i == 3 ? QStringLiteral("/works/open.mela3")
                         : QStringLiteral("/works/song%1.v2.mela3").arg(i));
    recorded.append(info);
  }
  emit works_.SnLoadUserWorkInfosSuccessByWorkCenter(recorded);
  const QList<QAction*> entries = window_->recent_menu()->actions();
  // Twenty records less the open one leave nineteen, cut to fifteen. If the open one took a place
  // before the cut, only fourteen would remain.
  ASSERT_EQ(entries.size(), 15);
  EXPECT_EQ(entries[0]->text(), "song0.v2");
  EXPECT_EQ(entries[0]->objectName(), "song0.v2");
  EXPECT_EQ(entries[0]->data().toString(), "/works/song0.v2.mela3");
  for (QAction* entry : entries) EXPECT_NE(entry->text(), "open");

  auto added = std::make_shared<UserWorkInfo>();
  added->SetId(200);
  added->SetPath(QStringLiteral("/works/added.mela3"));
  emit works_.SnAddNewWorkInfoByWorkCenter(200, added);
  // An added entry goes beyond fifteen; the limit applies to the loaded list, not to later
  // additions.
  ASSERT_EQ(window_->recent_menu()->actions().size(), 16);
  // This record has the open work's path, so the menu must not grow.
  emit works_.SnAddNewWorkInfoByWorkCenter(3, recorded[3]);
  EXPECT_EQ(window_->recent_menu()->actions().size(), 16);

  LogCapture log;
  window_->recent_menu()->actions().last()->trigger();
  EXPECT_NE(OpenProgress(), nullptr);
  EXPECT_TRUE(AskedToOpen(log, UserWorkCenter::Existed, 200, "/works/added.mela3"));
  // The test writes no file at this path, and the progress must still come down.
  EXPECT_TRUE(QTest::qWaitFor([&] { return OpenProgress() == nullptr; }, kWaitMs));
}

// The prompt of a dirty work in front of "新建": what each answer does.
TEST_F(ProjectFlowTest, OnlyTheExplicitDiscardOrASuccessfulSaveLetsTheReplacingActionRun) {
  const struct {
    const char* name;
    ModalAnswerer::Answer answer;
    QString save_to;
    bool replaced;
    QString tip;
  } cases[] = {
      {"cancel", ModalAnswerer::Press(QStringLiteral("取消")), QString(), false, QString()},
      {"escape", ModalAnswerer::Escape(), QString(), false, QString()},
      {"save, dialog cancelled", ModalAnswerer::Press(QStringLiteral("保存")), QString(), false,
       QString()},
      {"save fails", ModalAnswerer::Press(QStringLiteral("保存")),
       QStringLiteral("/nonexistent-folder/x.mela3"), false, QStringLiteral("1 保存失败，请重试~")},
      {"save", ModalAnswerer::Press(QStringLiteral("保存")), QStringLiteral("saved.mela3"), true,
       QString()},
      {"discard", ModalAnswerer::Press(QStringLiteral("不保存")), QString(), true, QString()},
  };
  MakeWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeDirty();
    files_.answers.clear();
    // absoluteFilePath leaves an absolute path as it is, so the failing case keeps its missing
    // folder while "saved.mela3" lands in the test's own folder.
    if (!c.save_to.isEmpty()) files_.answers = {QDir(dir_.path()).absoluteFilePath(c.save_to)};
    window_->tips.clear();
    const std::shared_ptr<const Work> before = CurrentWork();
    QString prompt_title;
    // A copy, since the table is const and the step has to write into this pass's prompt_title.
    // The title is read while the prompt is still open.
    ModalAnswerer::Answer answer = c.answer;
    answer.step = [&](QWidget* modal) {
      prompt_title = modal->findChild<QLabel*>(QStringLiteral("title_label"))->text();
    };
    {
      // The answerer must exist before the trigger, because the modal prompt holds up that call
      // until it is answered.
      ModalAnswerer answerer({answer});
      Trigger(QStringLiteral("文件"), QStringLiteral("新建"));
      EXPECT_TRUE(answerer.unanswered().isEmpty());
    }
    EXPECT_EQ(prompt_title, "工程尚未保存");
    if (!c.tip.isEmpty()) {
      EXPECT_TRUE(WaitForTip(c.tip));
    }
    // A replacement may take the full wait, while its absence can only be watched for a while: 300
    // ms here.
    EXPECT_EQ(QTest::qWaitFor([&] { return CurrentWork() != before; }, c.replaced ? kWaitMs : 300),
              c.replaced);
    EXPECT_TRUE(window_->isVisible());
    // A cancelled or failed save leaves the old work dirty; a replacement starts clean.
    EXPECT_EQ(window_->presenter()->need_save_works(), !c.replaced);
  }
}

}  // namespace
}  // namespace cantiva::test
