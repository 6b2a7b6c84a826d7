/*
 * Checks how CreateMainPresenter turns signals into calls on the window and keeps track of unsaved
 * changes. The tests emit signals of the work center, the resource hub and the module services;
 * RecordingView writes each resulting call down as one line of text, so content and order can be
 * compared at once. The unsaved flag depends on three things together: the undo index, the index
 * at the last save and the session's own mark.
 */
#include "view/create/create_main_presenter.h"

#include <gtest/gtest.h>

#include <QTest>

#include "models/database/user_work_info.h"
#include "models/module/create_module_service.h"
#include "models/module/undo_module_service.h"
#include "models/resource/template_work_info.h"
#include "undo_test.h"
#include "view/undo/command/piano_cell_command.h"
#include "works/bean/work.h"

namespace cantiva::test {
namespace {

// Writes down what the presenter asks of the window.
class RecordingView : public CreateMainContract::ViewInterface {
 public:
  // The two set-up calls are left out of the record, so the comparisons hold only what a signal
  // has caused.
  void InitView() override {}
  void InitData() override {}
  void LoadUserWorkInfosSuccess(const QList<std::shared_ptr<UserWorkInfo>>& works) override {
    QStringList paths;
    for (const auto& work : works) paths.append(work->GetPath());
    calls.append(QStringLiteral("recent[%1]").arg(paths.join(',')));
  }
  void AddNewWorkInfo(const std::shared_ptr<UserWorkInfo>& work) override {
    calls.append(QStringLiteral("add ") + work->GetPath());
  }
  void ShowCreatePage() override { calls.append(QStringLiteral("show")); }
  // Besides recording, this really opens the work, since the presenter leaves the opening to the
  // view. Only then can the later "opened" call come back through the presenter.
  void OpenWithProgress(int open_type, int work_id, const QString& path) override {
    calls.append(QStringLiteral("open"));
    UserWorkCenter::instance()->OpenWork(static_cast<UserWorkCenter::WorkOpenType>(open_type),
                                         work_id, path);
  }
  void OpenExistWorksSuccess(const std::shared_ptr<const Work>& work) override {
    opened = work;
    calls.append(QStringLiteral("opened"));
  }
  void OpenExistWorksFail(const QString& message) override {
    calls.append(QStringLiteral("open failed ") + message);
  }
  void SaveWorksSuccess(bool save_as) override {
    // A bool is formatted as a number, so a save under a new name reads "saved as=1".
    calls.append(QStringLiteral("saved as=%1").arg(save_as));
  }
  void SaveWorksFail(const QString& path, const QString& error) override {
    calls.append(QStringLiteral("save failed %1 %2").arg(path, error));
  }
  void OpenDropWorks(const QString& path) override { calls.append(QStringLiteral("drop ") + path); }
  void MaxPianoArea() override { calls.append(QStringLiteral("max piano")); }
  void RefreshExampleWorks(const QList<std::shared_ptr<TemplateWorkInfo>>& works) override {
    calls.append(QStringLiteral("examples %1").arg(works.size()));
  }
  // The pattern is not recorded; only the path shows in the call list.
  void DryToMidi(const QString& path, const std::shared_ptr<const AudioPattern>&) override {
    calls.append(QStringLiteral("a2m ") + path);
  }
  void WaveSplit(const QString& path, const QString& name) override {
    calls.append(QStringLiteral("split %1 %2").arg(path, name));
  }

  QStringList calls;
  std::shared_ptr<const Work> opened;
};

const QString kOpenPath = QStringLiteral("/works/open.mela3");

std::shared_ptr<UserWorkInfo> Info(const QString& path) {
  auto info = std::make_shared<UserWorkInfo>();
  info->SetPath(path);
  return info;
}

class CreateMainPresenterTest : public UndoTest {
 protected:
  CreateMainPresenterTest() {
    // The open work needs its path before any signal arrives, because the recent list and new
    // entries are compared with it.
    work().set_project_file_path(kOpenPath);
    // Connects the presenter to the signals; without it nothing the tests emit would reach the
    // view.
    presenter_under_test_.InitSn();
  }

  // Declared before the presenter, which keeps a pointer to it: members are destroyed in reverse
  // order, so the view outlives its user.
  RecordingView view_;
  CreateMainPresenter presenter_under_test_{&view_, nullptr};
};

TEST_F(CreateMainPresenterTest, TheRecentListLeavesOutTheOpenWork) {
  const struct {
    QList<QString> paths;
    QString shown;
  } cases[] = {
      {{"/works/a.mela3", kOpenPath, "/works/b.mela3"}, "recent[/works/a.mela3,/works/b.mela3]"},
      {{kOpenPath}, "recent[]"},
      {{"/works/OPEN.mela3"}, "recent[/works/OPEN.mela3]"},
  };
  for (const auto& c : cases) {
    view_.calls.clear();
    QList<std::shared_ptr<UserWorkInfo>> list;
    for (const QString& path : c.paths) list.append(Info(path));
    emit works_.SnLoadUserWorkInfosSuccessByWorkCenter(list);
    EXPECT_EQ(view_.calls, QStringList{c.shown});
  }
}

TEST_F(CreateMainPresenterTest, ANewEntryForTheOpenWorkIsNotAdded) {
  emit works_.SnAddNewWorkInfoByWorkCenter(1, Info(kOpenPath));
  emit works_.SnAddNewWorkInfoByWorkCenter(2, Info(QStringLiteral("/works/c.mela3")));
  // Two signals but one call: the entry with the open work's path was dropped without a trace.
  EXPECT_EQ(view_.calls, QStringList{"add /works/c.mela3"});
}

TEST_F(CreateMainPresenterTest, OpeningAnOpenWorkShowsTheFailureText) {
  // The last argument says whether the work was open already. With true, a success signal must end
  // in the failure text, although a work comes with it.
  emit works_.SnOpenWorkSuccessByWorkCenter(1, work_, true);
  EXPECT_EQ(view_.calls, QStringList{"open failed 当前工程已打开"});
  emit works_.SnOpenWorkSuccessByWorkCenter(1, nullptr, false);
  EXPECT_EQ(view_.calls.last(), "opened");
  // The second signal carried a null pointer, yet the view received work_, so the presenter does
  // not simply pass the signal's argument on.
  EXPECT_EQ(view_.opened, work_);
}

TEST_F(CreateMainPresenterTest, TheHomePagesHandOverShowsThePageThenOpensTheWork) {
  // Asks for a new work, so there is neither an id nor a path to give.
  emit CreateModuleService::instance()->SnOpenProjectByCreateService(UserWorkCenter::New, -1,
                                                                     QString());
  // Both calls happen inside the emit, page first; the third comes only when the work center has
  // finished, hence the wait.
  ASSERT_EQ(view_.calls, (QStringList{"show", "open"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return view_.calls.size() == 3; }, 10000));
  EXPECT_EQ(view_.calls.last(), "opened");
  EXPECT_NE(view_.opened, work_);
  // The view must get the work that has become current, not the one the fixture started with.
  EXPECT_EQ(view_.opened, works_.GetCurWork());
}

TEST_F(CreateMainPresenterTest, AnyUndoIndexBesideTheSavedOneSetsTheFlagUntilAPlainSave) {
  EXPECT_FALSE(presenter_under_test_.need_save_works());
  Push(new PianoCellCommand(8, 16));
  EXPECT_TRUE(presenter_under_test_.need_save_works());
  // Undo leads back to the index where the test began, but the flag stays set: only a save clears
  // it.
  Undo();
  EXPECT_TRUE(presenter_under_test_.need_save_works());

  Redo();
  // Clears the flag and makes the present index, after the redo, the saved one. The undo that
  // follows leaves that index and sets the flag again.
  presenter_under_test_.set_save_works(false);
  EXPECT_FALSE(presenter_under_test_.need_save_works());
  Undo();
  EXPECT_TRUE(presenter_under_test_.need_save_works());
}

TEST_F(CreateMainPresenterTest, TheFlagComparesWithTheIndexOfTheLastSave) {
  UndoModuleService* bus = UndoModuleService::instance();
  // Emits the index directly, without an undo stack. Index 1 is saved, so a second 1 changes
  // nothing, while 0 differs and sets the flag.
  emit bus->OccursChanged(1);
  presenter_under_test_.set_save_works(false);
  emit bus->OccursChanged(1);
  EXPECT_FALSE(presenter_under_test_.need_save_works());
  emit bus->OccursChanged(0);
  EXPECT_TRUE(presenter_under_test_.need_save_works());
}

TEST_F(CreateMainPresenterTest, TheSessionsUnsavedMarkSetsTheFlagAndAPlainSaveClearsIt) {
  // An edit made without an undo command, as the piano tool bar's switches make them.
  session_.MarkUnsaved();
  EXPECT_TRUE(presenter_under_test_.need_save_works());
  presenter_under_test_.set_save_works(false);
  EXPECT_FALSE(presenter_under_test_.need_save_works());
  // The save must reset the session's mark as well as the flag, or the work would still count as
  // unsaved.
  EXPECT_FALSE(session_.unsaved());
}

TEST_F(CreateMainPresenterTest, RepliesReachTheViewWhoeverAskedForThem) {
  auto example = std::make_shared<TemplateWorkInfo>();
  // None of these replies was requested here; the presenter must pass them on all the same. The
  // same example twice is enough, as only the number is recorded.
  emit hub_.SnRepLoadTemplateWorksSuccessByResource({example, example});
  emit works_.SnSaveWork2FileSuccessByWorkCenter(true);
  emit works_.SnSaveWork2FileFailByWorkCenter(QStringLiteral("/w/x.mela3"),
                                              QStringLiteral("保存失败，请重试~"), false);
  emit CreateModuleService::instance()->SnMaxPianoArea();
  emit CreateModuleService::instance()->SnOpenDropWorks(QStringLiteral("/w/d.mela3"));
  emit CreateModuleService::instance()->SnAddA2MTask(QStringLiteral("/w/v.wav"), nullptr);
  emit CreateModuleService::instance()->SnAddWaveSplitTask(QStringLiteral("/w/s.wav"),
                                                           QStringLiteral("伴奏"));
  // One comparison covers all seven signals, so a missing, doubled or misplaced call fails the
  // test.
  EXPECT_EQ(view_.calls,
            (QStringList{"examples 2", "saved as=1", "save failed /w/x.mela3 保存失败，请重试~",
                         "max piano", "drop /w/d.mela3", "a2m /w/v.wav", "split /w/s.wav 伴奏"}));
}

}  // namespace
}  // namespace cantiva::test
