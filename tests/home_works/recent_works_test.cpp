/*
 * Drives the recent works page with simulated clicks, menu choices and keys, and compares its rows
 * with the files on disk and the paths in the database. A typical test saves works and loads the
 * page through PageWith, then addresses rows by index, with row 0 the most recent work. Times are
 * offsets from a fixed clock, which settles both the order of the rows and the ages they show.
 * Renaming and deleting are followed through row, file and record, because the three have to agree
 * after a refusal as well as after a success.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "dialog_finder.h"
#include "fixed_now_clock.h"
#include "view/common/search/rename_line_edit.h"
#include "view/home/works/delete_work_dialog.h"
#include "works_page_fixture.h"

namespace cantiva::test {
namespace {

// The helpers act as a user does, through the context menu, the inline editor and the delete
// dialog. They find widgets by type or object name, so renaming an object in the page or the
// dialog breaks them.
class RecentWorksTest : public WorksPageFixture {
 protected:
  // The rows say how long ago a work was saved; the suite must read the same at any hour.
  FixedNowClock clock_{QDateTime(QDate(2026, 3, 14), QTime(15, 0))};
  // Must stay below clock_, since members are initialised in the order of their declaration.
  const QDateTime now_ = clock_.CurrentDateTime();

  // Saves the works, loads the page and shows it as the active window.
  std::unique_ptr<UserWorkWidget> PageWith(const QList<SavedWork>& works) {
    // The works have to be stored before the page is loaded, because loading is what reads them.
    SaveWorks(works);
    auto page = LoadedRecentPage();
    // Keyboard focus belongs to the active window; without it the inline editor could not hold the
    // focus.
    QApplication::setActiveWindow(page.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
    return page;
  }

  // Opens the inline editor of the first row through its menu, types |name| and ends with
  // |key|.
  void RenameFirstRow(UserWorkWidget* page, const QString& name, Qt::Key key = Qt::Key_Return) {
    RightClickMenu(page, 0, QString::fromUtf8("重命名"));
    auto* editor = RecentRow(page, 0)->findChild<RenameLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The menu's choice reaches the row through the event loop, later on a loaded machine.
    ASSERT_TRUE(QTest::qWaitFor([editor] { return editor->isVisible(); }));
    // Empties the editor first, so that an empty |name| really submits an empty text, as the Empty
    // case of RefusedRenameTest needs.
    editor->selectAll();
    editor->del();
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, key);
    // Delivers what the key has posted, so that callers can look at the result at once.
    QApplication::processEvents();
  }

  // Checking this box checks every row and puts the page into multi-selection.
  QCheckBox* AllBox(UserWorkWidget* page) { return page->findChild<QCheckBox*>("all_check_cb_"); }

  // Opens the menu on |row| and confirms the dialog. In multi-selection the checked rows are
  // deleted and |row| only says where the menu opens. Without |to_trash| the row and the record go
  // and the file stays on disk.
  void DeleteThroughDialog(UserWorkWidget* page, int row, bool to_trash) {
    RightClickMenu(page, row, QString::fromUtf8("删除"));
    auto* dialog = WaitForShownDialog<DeleteWorkDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>("title_")->text(), QString::fromUtf8("删除工程"));
    if (to_trash) ClickBox(dialog->findChild<QCheckBox*>("delete_cbx_"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("ok_btn_"), Qt::LeftButton);
    QApplication::processEvents();
  }

  // Follows the freedesktop trash layout, which keeps the moved files in Trash/files under the
  // user's data folder. The name is expected unchanged, so the trash must not already hold a file
  // of that name.
  static QString TrashedFile(const QString& name) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files/" +
           name;
  }
};

TEST_F(RecentWorksTest, RowsShowNewestFirstWithTheirTexts) {
  // The older work is saved first, so the order on the page cannot simply be the order of saving.
  auto page = PageWith({{"old/old.mela3", now_.addSecs(-3 * 3600), {"A", "B", "C", "D"}, 65},
                        {"new/new.mela3", now_.addSecs(-30), {"A"}, 0}});
  ASSERT_EQ(ListOf(page.get())->count(), 2);
  EXPECT_EQ(ShownNames(page.get()), QStringList({"new", "old"}));
  ItemUserWorkListWidget* old_row = RecentRow(page.get(), 1);
  // Of the four singers the first three are named and the ending stands for the rest. Likewise 65
  // seconds read as 01:05, and 3 * 3600 seconds before the fixed time as three hours ago.
  EXPECT_EQ(old_row->findChild<QLabel*>("item_proj_singers_lb_")->text(),
            QString::fromUtf8("A、B、C等"));
  EXPECT_EQ(old_row->findChild<QLabel*>("item_proj_dur_lb_")->text(), "01:05");
  EXPECT_EQ(old_row->findChild<QLabel*>("item_proj_lst_mdf_time_lb_")->text(),
            QString::fromUtf8("3小时前"));
  EXPECT_TRUE(page->findChild<QLabel*>("empty_label_")->isHidden());
}

TEST_F(RecentWorksTest, TheTimeShownIsWhenTheFileWasLastWrittenNotWhenTheWorkWasOpened) {
  // Opened half a minute ago, saved two hours ago.
  const QString path = SaveWorks({{"song/song.mela3", now_.addSecs(-30), {"A"}, 0}}).front();
  // Done after SaveWorks, which provides the file, and before the page loads. The two times are
  // far enough apart, 30 seconds and 2 hours, for the label to tell which one was used.
  SetWrittenTime(path, now_.addSecs(-2 * 3600));
  auto page = LoadedRecentPage();
  ASSERT_EQ(ListOf(page.get())->count(), 1);
  EXPECT_EQ(RecentRow(page.get(), 0)->findChild<QLabel*>("item_proj_lst_mdf_time_lb_")->text(),
            QString::fromUtf8("2小时前"));
}

TEST_F(RecentWorksTest, NoWorksShowsTheWelcomeTextAndACountOfZero) {
  auto page = std::make_unique<UserWorkWidget>();
  // The spy must be connected before InitData starts the loading, or the announced count could be
  // missed.
  QSignalSpy counted(page.get(), &UserWorkWidget::SlNotifyUserWorksCountChange);
  page->InitView();
  page->InitData();
  // A page that has not loaded yet looks as empty as one without works, so the signal marks the
  // point from which the checks mean something.
  ASSERT_TRUE(WaitFor([&] { return !counted.isEmpty(); }, 20000));
  EXPECT_EQ(counted.at(0).at(0).toInt(), 0);
  auto* empty = page->findChild<QLabel*>("empty_label_");
  // isHidden asks for the label's own state; isVisible would also depend on the page being on
  // screen.
  EXPECT_FALSE(empty->isHidden());
  EXPECT_EQ(empty->text(),
            QString::fromUtf8("Hi，欢迎使用Tunevale·Cantiva，这将是一次全新的创作体验！"));
  EXPECT_TRUE(ListOf(page.get())->isHidden());
  EXPECT_TRUE(page->findChild<QWidget*>("title_bar_parent_layout")->isHidden());
}

TEST_F(RecentWorksTest, SearchMatchesTheFileNameWithLetterCaseCounting) {
  auto page = PageWith({{"Docs/song.mela3", now_, {}, 0}, {"tune/tune.mela3", now_, {}, 0}});
  auto* empty = page->findChild<QLabel*>("empty_label_");
  // The file is song.mela3, so "Song" fails on its first letter while "son" finds it further down.
  // "mela3" finds both works, so the ending takes part in the match although the rows leave it
  // out.
  page->OnSearchKeyWordChange("Song");
  EXPECT_TRUE(ShownNames(page.get()).isEmpty());
  EXPECT_FALSE(empty->isHidden());
  page->OnSearchKeyWordChange("mela3");
  EXPECT_EQ(ShownNames(page.get()).size(), 2);
  EXPECT_TRUE(empty->isHidden());
  page->OnSearchKeyWordChange("son");
  EXPECT_EQ(ShownNames(page.get()), QStringList({"song"}));
}

TEST_F(RecentWorksTest, ClickOpensAnExistingWorkAndAMissingFileOpensNothing) {
  // The nine seconds between the works make A row 0 and B row 1, in step with the indexes of
  // |paths|.
  const QStringList paths =
      SaveWorks({{"A/A.mela3", now_, {}, 0}, {"B/B.mela3", now_.addSecs(-9), {}, 0}});
  auto page = LoadedRecentPage();
  QSignalSpy jumps(page.get(), &UserWorkWidget::SlJumpCreation);
  ClickRow(page.get(), 0);
  // Has to be an ASSERT, because the lines below read the first recorded signal.
  ASSERT_EQ(jumps.size(), 1);
  EXPECT_EQ(jumps.at(0).at(0).toInt(), UserWorkCenter::Existed);
  EXPECT_EQ(jumps.at(0).at(1).toInt(), RecentRow(page.get(), 0)->GetWorkId());
  EXPECT_EQ(jumps.at(0).at(2).toString(), paths[0]);
  // The file disappears after the page has loaded, so its row is still there and the click itself
  // must notice the loss.
  ASSERT_TRUE(QFile::remove(paths[1]));
  ClickRow(page.get(), 1);
  EXPECT_EQ(jumps.size(), 1);
  EXPECT_EQ(Toast(), QString::fromUtf8("指定工程文件不存在!"));
}

TEST_F(RecentWorksTest, RenamingAWorkInItsOwnFolderRenamesFolderFileRowAndRecord) {
  // The folder has the same name as the work and so counts as its own: A/A.mela3 becomes
  // B/B.mela3, not A/B.mela3.
  auto page = PageWith({{"A/A.mela3", now_, {}, 0}});
  RenameFirstRow(page.get(), "B");
  EXPECT_FALSE(QDir(Path("A")).exists());
  EXPECT_TRUE(QFile::exists(Path("B/B.mela3")));
  EXPECT_EQ(NameOf(RecentRow(page.get(), 0)), "B");
  EXPECT_EQ(RecentRow(page.get(), 0)->GetWorkPath(), Path("B/B.mela3"));
  EXPECT_EQ(DatabasePaths(), QStringList({Path("B/B.mela3")}));
}

TEST_F(RecentWorksTest, RenamingAWorkInASharedFolderRenamesOnlyTheFile) {
  // The folder's name differs from the work's, so it is treated as shared and keeps its name:
  // Docs/song.mela3 becomes Docs/tune.mela3.
  auto page = PageWith({{"Docs/song.mela3", now_, {}, 0}});
  RenameFirstRow(page.get(), "tune");
  EXPECT_TRUE(QFile::exists(Path("Docs/tune.mela3")));
  EXPECT_FALSE(QFile::exists(Path("Docs/song.mela3")));
  EXPECT_FALSE(QDir(Path("tune")).exists());
  EXPECT_EQ(DatabasePaths(), QStringList({Path("Docs/tune.mela3")}));
}

// A new name that must leave everything as it was, with the obstacle to prepare and the toast to
// expect. An empty message means that no toast text appears.
struct RefusedRename {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
  // must not repeat.
  const char* case_name;
  const char* name;
  const char* prepared;  // A folder (or file, with prepared_is_file) made before renaming.
  bool prepared_is_file;
  const char* message;
};

class RefusedRenameTest : public RecentWorksTest,
                          public ::testing::WithParamInterface<RefusedRename> {};

TEST_P(RefusedRenameTest, ShowsWhyAndLeavesWorkRowAndRecordAsTheyWere) {
  const RefusedRename& refused = GetParam();
  auto page = PageWith({{"A/A.mela3", now_, {}, 0}});
  const QString prepared = QString::fromUtf8(refused.prepared);
  // The obstacle is made after the page has loaded, so the rename has to look at the disk as it is
  // at that moment.
  if (refused.prepared_is_file) {
    // Opening for writing creates the file, and the temporary QFile closes it again at the end of
    // the statement.
    ASSERT_TRUE(QFile(Path(prepared)).open(QIODevice::WriteOnly));
  } else if (!prepared.isEmpty()) {
    ASSERT_TRUE(QDir().mkpath(Path(prepared)));
  }
  RenameFirstRow(page.get(), QString::fromUtf8(refused.name));
  EXPECT_EQ(Toast(), QString::fromUtf8(refused.message));
  EXPECT_TRUE(QFile::exists(Path("A/A.mela3")));
  EXPECT_EQ(NameOf(RecentRow(page.get(), 0)), "A");
  EXPECT_EQ(DatabasePaths(), QStringList({Path("A/A.mela3")}));
}

// Two different things can stand in the way of B: a folder B beside A, or a file B.mela3 inside A,
// each with its own message. "../x" and "a/b" are not single path elements and share the general
// failure text. Submitting the old name is no error and stays silent.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedRenameTest,
    ::testing::Values(
        RefusedRename{"SameName", "A", "", false, ""},
        RefusedRename{"Empty", "", "", false, "名称不能为空"},
        RefusedRename{"SiblingFolderExists", "B", "B", false, "B目录已存在，请更换名称。"},
        RefusedRename{"FileExistsInFolder", "B", "A/B.mela3", true, "B文件已存在，请更换名称。"},
        RefusedRename{"ParentStep", "../x", "", false, "重命名失败，请重新尝试更换名称～"},
        RefusedRename{"TwoElements", "a/b", "", false, "重命名失败，请重新尝试更换名称～"}),
    [](const ::testing::TestParamInfo<RefusedRename>& info) { return info.param.case_name; });

TEST_F(RecentWorksTest, EscapeEndsTheRenameUnchangedAndAnOpenEditorBlocksTheMenu) {
  auto page = PageWith({{"A/A.mela3", now_, {}, 0}});
  RightClickMenu(page.get(), 0, QString::fromUtf8("重命名"));
  auto* editor = RecentRow(page.get(), 0)->findChild<RenameLineEdit*>();
  ASSERT_TRUE(editor->isVisible());
  // An empty choice only reads the menu's entries, and an empty list means that no menu was
  // offered.
  EXPECT_TRUE(RightClickMenu(page.get(), 0, QString()).isEmpty());
  // The extra letter gives Escape a change to discard; with the text untouched, a submitted name
  // would look the same as a cancelled one.
  QTest::keyClicks(editor, "Z");
  QTest::keyClick(editor, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_TRUE(QFile::exists(Path("A/A.mela3")));
  EXPECT_EQ(NameOf(RecentRow(page.get(), 0)), "A");
  // The menu is back once the editor has closed, so the block lasts no longer than the rename.
  EXPECT_FALSE(RightClickMenu(page.get(), 0, QString()).isEmpty());
}

TEST_F(RecentWorksTest, MenuOffersAllThreeActionsOutsideAndOnlyDeleteInMultiSelection) {
  auto page = PageWith({{"A/A.mela3", now_, {}, 0}, {"B/B.mela3", now_.addSecs(-5), {}, 0}});
  EXPECT_EQ(RightClickMenu(page.get(), 0, QString()),
            QStringList({QString::fromUtf8("重命名"), QString::fromUtf8("删除"),
                         QString::fromUtf8("查看文件")}));
  ClickBox(AllBox(page.get()));
  EXPECT_TRUE(RecentRow(page.get(), 0)->IsChecked());
  EXPECT_TRUE(RecentRow(page.get(), 1)->IsChecked());
  EXPECT_EQ(RightClickMenu(page.get(), 0, QString()), QStringList({QString::fromUtf8("删除")}));
  QSignalSpy jumps(page.get(), &UserWorkWidget::SlJumpCreation);
  // In multi-selection a click on a row toggles its check mark instead of opening the work.
  ClickRow(page.get(), 1);
  EXPECT_TRUE(jumps.isEmpty());
  EXPECT_FALSE(RecentRow(page.get(), 1)->IsChecked());
  // One of two rows is now unchecked and the box stays checked; it clears only when the last
  // checked row goes, with the click on row 0 below.
  EXPECT_TRUE(AllBox(page.get())->isChecked());
  ClickBox(RecentRow(page.get(), 0)->findChild<QCheckBox*>("item_proj_cb_"));
  EXPECT_FALSE(AllBox(page.get())->isChecked());
}

TEST_F(RecentWorksTest, MultiSelectionDeletesOnlyTheCheckedRowsAndNoneDeletesNothing) {
  auto page = PageWith({{"A/A.mela3", now_, {}, 0}, {"B/B.mela3", now_.addSecs(-5), {}, 0}});
  ClickBox(AllBox(page.get()));
  // Unchecking both rows one by one leaves a multi-selection with nothing in it. The dialog still
  // comes up, but confirming it deletes nothing.
  ClickRow(page.get(), 0);
  ClickRow(page.get(), 1);
  DeleteThroughDialog(page.get(), 0, false);
  EXPECT_EQ(ListOf(page.get())->count(), 2);
  EXPECT_FALSE(AllBox(page.get())->isChecked());

  ClickBox(AllBox(page.get()));
  // Unchecks A and leaves B checked. The menu is then opened on A, yet B is the one deleted.
  ClickRow(page.get(), 0);
  DeleteThroughDialog(page.get(), 0, false);
  EXPECT_EQ(ShownNames(page.get()), QStringList({"A"}));
  EXPECT_EQ(DatabasePaths(), QStringList({Path("A/A.mela3")}));
  EXPECT_TRUE(QFile::exists(Path("B/B.mela3")));
}

TEST_F(RecentWorksTest, DeletingWithTheTrashBoxMovesTheFileAndKeepsItsFolder) {
  auto page = PageWith({{"A/A.mela3", now_, {}, 0}});
  DeleteThroughDialog(page.get(), 0, true);
  EXPECT_EQ(ListOf(page.get())->count(), 0);
  EXPECT_FALSE(QFile::exists(Path("A/A.mela3")));
  // Unlike a rename, a deletion leaves the folder alone even when it bears the work's name.
  EXPECT_TRUE(QDir(Path("A")).exists());
  EXPECT_TRUE(QFile::exists(TrashedFile("A.mela3")));
  EXPECT_TRUE(DatabasePaths().isEmpty());
  EXPECT_FALSE(page->findChild<QLabel*>("empty_label_")->isHidden());
}

TEST_F(RecentWorksTest, AWorkWhoseFileCannotGoToTheTrashKeepsItsRowAndRecord) {
  auto page = PageWith({{"A/A.mela3", now_, {}, 0}, {"B/B.mela3", now_.addSecs(-5), {}, 0}});
  // A plain file where the trash folder belongs: nothing can be moved into it.
  const QString trash =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
  // A trash folder left by an earlier deletion has to go first, since a plain file cannot be
  // opened in its place.
  QDir(trash).removeRecursively();
  ASSERT_TRUE(QFile(trash).open(QIODevice::WriteOnly));
  // B has no file left to move, so its row and record can go, while A's file cannot be moved and A
  // keeps both. The failure of one work does not hold back the other.
  ASSERT_TRUE(QFile::remove(Path("B/B.mela3")));
  ClickBox(AllBox(page.get()));
  DeleteThroughDialog(page.get(), 0, true);
  // Removes the obstacle again, so that a later deletion can create the trash folder.
  QFile::remove(trash);
  EXPECT_EQ(ShownNames(page.get()), QStringList({"A"}));
  EXPECT_TRUE(QFile::exists(Path("A/A.mela3")));
  EXPECT_EQ(DatabasePaths(), QStringList({Path("A/A.mela3")}));
}

TEST_F(RecentWorksTest, RevealOpensTheFileFolderAndAMissingFileSaysSo) {
  auto page = PageWith({{"A/A.mela3", now_, {}, 0}});
  RightClickMenu(page.get(), 0, QString::fromUtf8("查看文件"));
  // What is opened is the folder that holds the file, not the file itself.
  EXPECT_EQ(urls_.urls(), QList<QUrl>({QUrl::fromLocalFile(Path("A"))}));
  ASSERT_TRUE(QFile::remove(Path("A/A.mela3")));
  RightClickMenu(page.get(), 0, QString::fromUtf8("查看文件"));
  // The one address is from the first reveal; the second adds none and shows a toast instead.
  EXPECT_EQ(urls_.urls().size(), 1);
  EXPECT_EQ(Toast(), QString::fromUtf8("文件不存在，无法查看"));
}

TEST_F(RecentWorksTest, AChangedWorkMovesToTheTop) {
  auto page = PageWith({{"A/A.mela3", now_, {}, 0}, {"B/B.mela3", now_.addSecs(-60), {}, 0}});
  ASSERT_EQ(ShownNames(page.get()), QStringList({"A", "B"}));
  // The info is shared with the row, so the new time set here is the one the page sees.
  const std::shared_ptr<UserWorkInfo> b = RecentRow(page.get(), 1)->info();
  b->SetOperateTime(now_.addSecs(60));
  // The signal carries no work, so the page has to work out the order from the infos it holds: B
  // at 60 seconds past the fixed time now comes before A.
  emit center_->SnWorkModifyTimeChanged();
  EXPECT_EQ(ShownNames(page.get()), QStringList({"B", "A"}));
}

TEST_F(RecentWorksTest, AWorkAddedByTheCentreJoinsAtTheTop) {
  auto page = PageWith({{"A/A.mela3", now_.addSecs(-60), {}, 0}});
  // The test makes neither a file nor a record for this work, so the row comes from the info
  // alone, with its name taken from the path. Its time is 60 seconds later than A's, which puts it
  // on top.
  auto added = std::make_shared<UserWorkInfo>();
  added->SetId(99);
  added->SetPath(Path("New/New.mela3"));
  added->SetOperateTime(now_);
  emit center_->SnAddNewWorkInfoByWorkCenter(99, added);
  EXPECT_EQ(ShownNames(page.get()), QStringList({"New", "A"}));
}

}  // namespace
}  // namespace cantiva::test
