/*
 * Builds the editor window through the shared fixture and checks it from the outside: its docks,
 * menus, title, stored layout, keyboard routing, toasts and unsaved flag. A test usually seeds
 * settings or singers first, calls MakeWindow(), drives the window by clicks, state changes or
 * signals on the service singletons, and then reads the result. Results come from the widgets
 * themselves or from what the fixture recorded, such as sensor_.events, the window's tips and the
 * stored settings in hub_. Seeding has to come before MakeWindow(), because the stored geometry
 * and the singers decide how the window is put together. Time is moved by clock_, so no test waits
 * out a long period.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDockWidget>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include "main_window_fixture.h"
#include "models/local/setting_keys.h"
#include "models/module/create_module_service.h"
#include "models/work/user_work_center.h"
#include "view/chat/chat_widget.h"
#include "view/create/create_main_presenter.h"
#include "view/create/open_editor_window.h"
#include "view/create/top_bar/top_tool_bar.h"
#include "view/home/editor_window_factory.h"
#include "view/material/material_lib_widget.h"
#include "works/bean/work.h"

namespace cantiva::test {
namespace {

using settings::kGroupPreferences;

class CreateMainWindowTest : public MainWindowTest {
 protected:
  // The fallback "unset" keeps a setting that was never written apart from a stored "false"; the
  // test on writing settings relies on that difference.
  QString StoredSingerVisibility() {
    return hub_.LocalReqGetQStrData(kGroupPreferences, settings::kSingerListVisibility,
                                    QStringLiteral("unset"));
  }
  // Events are processed at once so that the window has handled the state change before the caller
  // moves the clock or reads a size.
  void SetState(Qt::WindowStates state) {
    window_->setWindowState(state);
    QCoreApplication::processEvents();
  }
};

// The home window's hand-over: the maker the shell installs makes the editor window, and the
// open request that follows on the editor bus shows it on the new work.
TEST_F(CreateMainWindowTest, TheHomeWindowsHandOverShowsTheEditorOnItsWork) {
  // |made| is declared before |maker|, so it is destroyed after it and the lambda's reference
  // stays valid for as long as the maker is installed.
  std::unique_ptr<QWidget> made;
  EditorWindowFactory::Scoped maker([&made] { made.reset(MakeEditorWindow()); });
  EditorWindowFactory::Make();
  ASSERT_NE(made, nullptr);
  // Making the window must not show it; that is left to the open request emitted next.
  EXPECT_FALSE(made->isVisible());
  emit CreateModuleService::instance()->SnOpenProjectByCreateService(UserWorkCenter::New, -1,
                                                                     QString());
  // Both conditions are waited for together, since a visible window with an empty title would not
  // yet show that the work was opened.
  ASSERT_TRUE(
      QTest::qWaitFor([&made] { return made->isVisible() && !made->windowTitle().isEmpty(); }));
  EXPECT_NE(CurrentWork(), nullptr);
}

// With no chatter and no rap singer set up, the chat and material docks are not merely hidden but
// null, and their menu items are missing. Code that uses these accessors has to allow for null.
TEST_F(CreateMainWindowTest, HoldsItsBarsAndDocksUnderTheirNames) {
  MakeWindow();
  EXPECT_EQ(window_->objectName(), "create_main_window");
  auto* top_bar = window_->findChild<QToolBar*>(QStringLiteral("top_bar"));
  ASSERT_NE(top_bar, nullptr);
  EXPECT_EQ(top_bar->height(), 53);
  EXPECT_EQ(top_bar->windowTitle(), "控制栏");
  EXPECT_EQ(window_->centralWidget()->objectName(), "cantiva__TrackArea");
  EXPECT_EQ(window_->piano_dock()->widget()->objectName(), "cantiva__PianoArea");
  const struct {
    QDockWidget* dock;
    const char* name;
    const char* title;
    bool visible;
  } docks[] = {{window_->piano_dock(), "dock_piano", "钢琴卷帘", true},
               {window_->singer_dock(), "dock_singer", "歌手库", false},
               {window_->history_dock(), "dock_undo_list", "历史记录", false}};
  for (const auto& d : docks) {
    SCOPED_TRACE(d.name);
    EXPECT_EQ(d.dock->objectName(), d.name);
    EXPECT_EQ(d.dock->windowTitle(), d.title);
    EXPECT_EQ(d.dock->isVisible(), d.visible);
  }
  EXPECT_EQ(window_->chat_dock(), nullptr);
  EXPECT_EQ(window_->material_dock(), nullptr);
  EXPECT_FALSE(ItemTexts(QStringLiteral("视图")).contains("聊天"));
  EXPECT_FALSE(ItemTexts(QStringLiteral("视图")).contains("素材库"));
  EXPECT_FALSE(ItemTexts(QStringLiteral("轨道")).contains("新建说唱轨"));
  EXPECT_TRUE(window_->task_button()->isHidden());
}

// The counterpart of the test above: the singers are added before the window is built, and both
// docks then exist but start hidden, with their menu items present.
TEST_F(CreateMainWindowTest, ChattersBringTheChatDockAndARapSingerTheMaterialDock) {
  WithChatterAndRapSinger();
  MakeWindow();
  ASSERT_NE(window_->chat_dock(), nullptr);
  ASSERT_NE(window_->material_dock(), nullptr);
  EXPECT_EQ(window_->chat_dock()->objectName(), "dock_chat");
  EXPECT_EQ(window_->chat_dock()->windowTitle(), "聊天");
  EXPECT_EQ(window_->material_dock()->objectName(), "dock_material");
  EXPECT_EQ(window_->material_dock()->windowTitle(), "素材库");
  EXPECT_NE(qobject_cast<ChatWidget*>(window_->chat_dock()->widget()), nullptr);
  EXPECT_NE(qobject_cast<MaterialLibWidget*>(window_->material_dock()->widget()), nullptr);
  EXPECT_TRUE(window_->chat_dock()->isHidden());
  EXPECT_TRUE(window_->material_dock()->isHidden());
  EXPECT_TRUE(ItemTexts(QStringLiteral("视图")).contains("聊天"));
  EXPECT_TRUE(ItemTexts(QStringLiteral("视图")).contains("素材库"));
  EXPECT_TRUE(ItemTexts(QStringLiteral("轨道")).contains("新建说唱轨"));
}

// The title shows only the file name of the path, so /home/u/works/song.mela3 becomes song.mela3.
// Nothing is written to disk here: the path is set by hand and SaveWorksSuccess() is called
// directly to refresh the title.
TEST_F(CreateMainWindowTest, TheTitleFollowsTheWorksFile) {
  MakeWindow();
  EXPECT_EQ(window_->windowTitle(), "Tunevale·Cantiva - 未命名工程");
  CurrentWork()->set_project_file_path(QStringLiteral("/home/u/works/song.mela3"));
  window_->SaveWorksSuccess(false);
  EXPECT_EQ(window_->windowTitle(), "Tunevale·Cantiva - song.mela3");
}

TEST_F(CreateMainWindowTest, AFirstRunOpensMaximisedWithThePianoDockTwoThirdsHigh) {
  MakeWindow();
  EXPECT_TRUE(window_->isMaximized());
  ProcessEvents();
  // The division comes first and drops the remainder, so the order matters: a height of 1001 gives
  // 333 * 2 = 666, while 1001 * 2 / 3 would give 667. The events processed before this let the
  // dock layout settle.
  EXPECT_EQ(window_->piano_dock()->height(), window_->height() / 3 * 2);
}

TEST_F(CreateMainWindowTest, AStoredGeometryIsRestoredWithTheSingerDockAsLastLeft) {
  // A plain widget that is never shown produces the geometry blob, so the stored value has the
  // format of saveGeometry() without an editor window having to run first.
  QByteArray geometry;
  {
    QWidget sized;
    sized.setGeometry(40, 60, 1440, 860);
    geometry = sized.saveGeometry();
  }
  hub_.LocalReqPutData(kGroupPreferences, settings::kPreferencesGeometry, geometry);
  hub_.LocalReqPutData(kGroupPreferences, settings::kSingerListVisibility, true);
  MakeWindow();
  EXPECT_FALSE(window_->isMaximized());
  EXPECT_EQ(window_->size(), QSize(1440, 860));
  EXPECT_TRUE(window_->singer_dock()->isVisible());
}

// The window is built step by step instead of with MakeWindow(), so that the settings can be read
// after InitView() and InitData() but before the page is shown. Dock changes made while building
// must not overwrite what the user last left; from ShowCreatePage() on, showing and hiding the
// singer dock is stored.
TEST_F(CreateMainWindowTest, BuildingWritesNoSettingAndLaterSingerDockChangesAreWritten) {
  window_ = std::make_unique<TipNotingWindow>();
  window_->InitView();
  window_->InitData();
  EXPECT_EQ(StoredSingerVisibility(), "unset");
  EXPECT_EQ(hub_.LocalReqGetQStrData(kGroupPreferences, settings::kPreferencesGeometry,
                                     QStringLiteral("unset")),
            "unset");
  window_->ShowCreatePage();
  window_->singer_dock()->show();
  EXPECT_EQ(StoredSingerVisibility(), "true");
  window_->singer_dock()->hide();
  EXPECT_EQ(StoredSingerVisibility(), "false");
}

TEST_F(CreateMainWindowTest, SaveLayoutStoresTheGeometryTheNextWindowRestores) {
  MakeWindow();
  // A first run opens maximised, so the window is put back to its normal state before it gets the
  // size that is to be saved.
  SetState(Qt::WindowNoState);
  window_->setGeometry(30, 50, 1400, 820);
  window_->SaveLayout();
  // The first window is destroyed before the second is built, so the size can only come back
  // through the stored setting.
  window_.reset();
  MakeWindow();
  EXPECT_FALSE(window_->isMaximized());
  EXPECT_EQ(window_->size(), QSize(1400, 820));
}

TEST_F(CreateMainWindowTest, TheTaskButtonSitsNearTheBottomRightCorner) {
  MakeWindow();
  SetState(Qt::WindowNoState);
  window_->resize(1400, 820);
  ProcessEvents();
  // Stops here if the platform did not grant the requested size, as the position below is worked
  // out from it: 1400 - 91 = 1309 and 820 - 91 = 729.
  ASSERT_EQ(window_->size(), QSize(1400, 820));
  EXPECT_EQ(window_->task_button()->pos(), QPoint(1400 - 91, 820 - 91));
}

TEST_F(CreateMainWindowTest, MaxPianoAreaMaximisesAFloatingPianoDock) {
  MakeWindow();
  window_->piano_dock()->setFloating(true);
  window_->MaxPianoArea();
  EXPECT_TRUE(window_->piano_dock()->isMaximized());
}

TEST_F(CreateMainWindowTest, MaxPianoAreaGivesTheDockedPianoDockMoreRoom) {
  MakeWindow();
  ProcessEvents();
  const int before = window_->piano_dock()->height();
  // Goes through the service signal instead of calling MaxPianoArea(), so the window's connection
  // to it is covered too. Only growth is checked, not an exact height.
  emit CreateModuleService::instance()->SnMaxPianoArea();
  ProcessEvents();
  EXPECT_GT(window_->piano_dock()->height(), before);
}

// 31000 ms minimised ends the period and starts a new one marked background=1, while 20000 ms
// sends nothing, so the limit lies somewhere between the two. The events are cleared for each
// case, which also drops the start event sent when the window was first shown.
TEST_F(CreateMainWindowTest, ALongMinimisationEndsThePeriodAndTheRestoreStartsANewOne) {
  const struct {
    int minimised_ms;
    QStringList events;
  } cases[] = {
      {31000, {"exit_create flush=1", "start_create flush=1 background=1"}},
      {20000, {}},
  };
  MakeWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minimised_ms);
    sensor_.events.clear();
    SetState(Qt::WindowMinimized);
    clock_.Advance(c.minimised_ms);
    SetState(Qt::WindowMaximized);
    EXPECT_EQ(sensor_.events, c.events);
  }
}

TEST_F(CreateMainWindowTest, ShowingThePageStartsAPeriod) {
  MakeWindow();
  EXPECT_EQ(sensor_.events, QStringList{"start_create flush=0 background=0"});
}

TEST_F(CreateMainWindowTest, KeysReachTheOnScreenKeyboardOnlyWhileItShows) {
  MakeWindow();
  Activate();
  QSignalSpy midi(&control_, &AudioControl::MidiInput);
  QTest::keyClick(window_.get(), Qt::Key_A);
  EXPECT_EQ(midi.count(), 0);

  QTest::keyClick(window_.get(), Qt::Key_K, Qt::ControlModifier);
  ASSERT_TRUE(keyboard_->isVisible());
  EXPECT_TRUE(window_->keyboard_action()->isChecked());
  EXPECT_TRUE(control_.key_board_is_show());
  // Showing the on-screen keyboard may take the activation away, so the main window is activated
  // again before it gets the key.
  Activate();
  QTest::keyClick(window_.get(), Qt::Key_A);
  // One key click gives two signals, the note with true for the press and then with false for the
  // release.
  ASSERT_EQ(midi.count(), 2);
  EXPECT_EQ(midi.at(0), (QVariantList{FakeKeyboard::kNote, true}));
  EXPECT_EQ(midi.at(1), (QVariantList{FakeKeyboard::kNote, false}));

  // Closing the keyboard from its own side has to reach the menu action and the control's flag as
  // well; otherwise the action would stay checked and keys would still be sent as notes. The count
  // staying at 2 shows that they are not.
  keyboard_->CloseByItsOwnButton();
  EXPECT_FALSE(keyboard_->isVisible());
  EXPECT_FALSE(window_->keyboard_action()->isChecked());
  EXPECT_FALSE(control_.key_board_is_show());
  QTest::keyClick(window_.get(), Qt::Key_A);
  EXPECT_EQ(midi.count(), 2);
}

// Each direction is driven once: the switch is clicked to show the dock, then the dock is hidden
// directly to clear the switch.
TEST_F(CreateMainWindowTest, TheTopBarsSingerSwitchAndTheSingerDockFollowEachOther) {
  MakeWindow();
  QCheckBox* singer_switch = window_->top_tool_bar()->form().singer_widget_switch_;
  QTest::mouseClick(singer_switch, Qt::LeftButton);
  EXPECT_TRUE(window_->singer_dock()->isVisible());
  window_->singer_dock()->hide();
  EXPECT_FALSE(singer_switch->isChecked());
}

TEST_F(CreateMainWindowTest, AnAudioDeviceChangeIsToldAsAToast) {
  MakeWindow();
  emit control_.AudioDeviceChanged();
  EXPECT_EQ(window_->tips,
            QStringList{"0 检测到音频设备发生变化，如有需求可以在偏好设置中进行调整"});
}

TEST_F(CreateMainWindowTest, ARefusedProjectIsToldAsAnErrorWithItsReason) {
  MakeWindow();
  const QString reason = QString::fromUtf8("打开工程失败，请重试：/songs/a.mela3（BPM不符合规范）");
  emit UserWorkCenter::instance()->SnOpenWorkFailByWorkCenter("/songs/a.mela3", reason);
  // An entry in tips is the toast type as a number, a space and the text. The reason must arrive
  // unchanged.
  EXPECT_EQ(window_->tips,
            QStringList{QStringLiteral("%1 %2").arg(ToastMsg::TOAST_ERROR).arg(reason)});
  // value() returns an empty string for an index out of range, so an empty spinner list fails the
  // comparison instead of crashing.
  EXPECT_EQ(window_->spinner.value(window_->spinner.size() - 1), "hide");
}

TEST_F(CreateMainWindowTest, AnOpenedWorkClearsTheUnsavedFlag) {
  MakeWindow();
  session_.MarkUnsaved();
  ASSERT_TRUE(window_->presenter()->need_save_works());
  window_->OpenExistWorksSuccess(CurrentWork());
  EXPECT_FALSE(window_->presenter()->need_save_works());
}

// The history of the work left behind goes with the open, before the window marks the new work
// saved, so that the new work's first unsaved change is its first edit.
TEST_F(CreateMainWindowTest, AWorkOpenedOverAnEditedOneIsSavedUntilItsFirstEdit) {
  MakeWindow();
  // Two steps give the old work a history, so that opening over it has something to clear.
  PushStep();
  PushStep();
  window_->OpenExistWorksSuccess(CurrentWork());
  Respond(3);  // the rendering pipeline released the work left behind
  EXPECT_FALSE(window_->presenter()->need_save_works());
  PushStep();
  EXPECT_TRUE(window_->presenter()->need_save_works());
}

}  // namespace
}  // namespace cantiva::test
