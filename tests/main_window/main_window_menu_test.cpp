/*
 * Checks the editor window's menu bar: which items exist, when they are enabled or checked, and
 * what using them sets off. A typical test opens the window through the fixture, triggers an item
 * or its shortcut, and reads the effect from a dock, a setting, the sensor's event list or a
 * signal spy on a module bus. Several tests also go the other way and emit the bus signal or hide
 * the dock, to see that the menu's check mark follows. Spies have to be set up before the action,
 * and items that need a chatter need the account prepared before the window is made.
 */
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "dialog_finder.h"
#include "main_window_fixture.h"
#include "models/database/user_work_info.h"
#include "models/local/setting_keys.h"
#include "models/module/create_module_service.h"
#include "models/module/shell_module_services.h"
#include "models/module/track_module_service.h"
#include "models/resource/template_work_info.h"
#include "url_recorder.h"
#include "view/create/create_main_presenter.h"
#include "view/dialog/edit/op_edit_dialog.h"
#include "view/undo/command/piano_cell_command.h"
#include "works/bean/constants.h"
#include "works/bean/work.h"

namespace cantiva::test {
namespace {

class MainWindowMenuTest : public MainWindowTest {
 protected:
  QAction* EditItem(const QString& text) const { return Item(Menu(QStringLiteral("编辑")), text); }
  bool ChatFirstShow() {
    // The same default as the setting's own is passed, so a value that was never stored counts as
    // the first show.
    return hub_.LocalReqGetBoolData(settings::kGroupAppSetting, settings::kChatFirstShow,
                                    settings::kChatFirstShowDefault);
  }
  // The track view holds the focus, with (or without) a selection in every area; the
  // clipboard then refreshes the items.
  void SelectInTheTrackView(bool selected) {
    selected_ = selected;
    const auto has_selection = [this] { return selected_; };
    // All three areas share one answer, read from selected_ at the time of the call.
    clipboard_.RegisterTrackFunc(has_selection);
    clipboard_.RegisterPatternFunc(has_selection);
    clipboard_.RegisterTNoteFunc(has_selection);
    // Setting the focus comes last because it is what makes the clipboard ask the functions
    // registered above.
    clipboard_.set_focus_type(CvClipBoard::kFocusTrackView);
  }

  bool selected_ = false;
};

TEST_F(MainWindowMenuTest, SevenMenusInOrder) {
  MakeWindow();
  QStringList titles;
  for (QAction* action : window_->menuBar()->actions()) titles.append(action->text());
  EXPECT_EQ(titles,
            (QStringList{"Tunevale·Cantiva", "文件", "编辑", "轨道", "视图", "工具", "帮助"}));
  // This account has no chatter and no rap singer, so the chat and material items that other tests
  // use are absent here. Separators are left out by ItemTexts.
  EXPECT_EQ(ItemTexts(QStringLiteral("视图")),
            (QStringList{"歌手列表", "历史记录", "虚拟键盘", "曲速、拍号、调号"}));
}

TEST_F(MainWindowMenuTest, UndoAndRedoFollowTheHistoryAndTheirShortcutsWork) {
  MakeWindow();
  // The shortcut below is sent as a key press, which reaches the action only when the window is
  // active.
  Activate();
  QAction* undo = EditItem(QStringLiteral("撤销"));
  QAction* redo = EditItem(QStringLiteral("恢复"));
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  // The new value is derived from the current one, so the command is a real change whatever the
  // default is. From 4 cells, for instance, it goes to 8, Ctrl+Z returns to 4 and redo gives 8
  // again.
  const int cells = CurrentWork()->piano_cells();
  Push(new PianoCellCommand(cells, cells * 2));
  ASSERT_TRUE(undo->isEnabled());
  QTest::keyClick(window_.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(CurrentWork()->piano_cells(), cells);
  EXPECT_FALSE(undo->isEnabled());
  ASSERT_TRUE(redo->isEnabled());
  redo->trigger();
  EXPECT_EQ(CurrentWork()->piano_cells(), cells * 2);
  // Undoing and redoing ends in a state that differs from the opened work, so it still has to
  // count as unsaved.
  EXPECT_TRUE(window_->presenter()->need_save_works());
}

TEST_F(MainWindowMenuTest, ClipboardItemsFollowTheClipboardsRefresh) {
  MakeWindow();
  const QStringList selection_items{"剪切", "复制", "克隆", "删除", "分割"};
  SelectInTheTrackView(true);
  for (const QString& text : selection_items) {
    EXPECT_TRUE(EditItem(text)->isEnabled()) << text.toStdString();
  }
  // The second round proves that the items are switched off again and do not just stay enabled
  // after the first selection.
  SelectInTheTrackView(false);
  for (const QString& text : selection_items) {
    EXPECT_FALSE(EditItem(text)->isEnabled()) << text.toStdString();
  }
  // Paste depends on what the clipboard holds and not on the selection, so it is compared with the
  // clipboard's own answer.
  EXPECT_EQ(EditItem(QStringLiteral("粘贴"))->isEnabled(), clipboard_.CanPasteOperate());
}

TEST_F(MainWindowMenuTest, EditShortcutsTriggerTheirItems) {
  // Delete and Backspace lead to the same item; the other two shortcuts need Ctrl.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* item;
  } cases[] = {{Qt::Key_Delete, Qt::NoModifier, "删除"},
               {Qt::Key_Backspace, Qt::NoModifier, "删除"},
               {Qt::Key_D, Qt::ControlModifier, "克隆"},
               {Qt::Key_E, Qt::ControlModifier, "分割"}};
  MakeWindow();
  // A disabled action ignores its shortcut, so a selection must exist before the keys are pressed.
  // The registered functions go on answering true after the delete item has run, which keeps the
  // selection in place for the later cases.
  SelectInTheTrackView(true);
  Activate();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    // A fresh spy for each case starts counting at zero, so a second trigger of the delete item is
    // not added to the first.
    QSignalSpy triggered(EditItem(QString::fromUtf8(c.item)), &QAction::triggered);
    QTest::keyClick(window_.get(), c.key, c.modifiers);
    EXPECT_EQ(triggered.count(), 1);
  }
}

TEST_F(MainWindowMenuTest, TrackItemsAskTheTrackBusForTracks) {
  // The rap item below needs the catalogue to hold a rap singer before the window builds its menu.
  WithChatterAndRapSinger();
  MakeWindow();
  TrackModuleService* tracks = TrackModuleService::instance();
  QSignalSpy singer(tracks, &TrackModuleService::SnCreateNewSingerTrackByMenu);
  QSignalSpy audio(tracks, &TrackModuleService::SnCreateNewAudioTrackByMenu);
  QMenu* menu = Menu(QStringLiteral("轨道"));
  Item(menu, QStringLiteral("新建演唱轨"))->trigger();
  Item(menu, QStringLiteral("新建说唱轨"))->trigger();
  Item(menu, QStringLiteral("新建音频轨"))->trigger();
  // Both vocal items send the same signal and differ in its first argument, false for singing and
  // true for rap. The count is asserted first so that at(0) and at(1) exist.
  ASSERT_EQ(singer.count(), 2);
  EXPECT_EQ(singer.at(0), (QVariantList{false, QString()}));
  EXPECT_EQ(singer.at(1), (QVariantList{true, QString()}));
  EXPECT_EQ(audio.count(), 1);
}

TEST_F(MainWindowMenuTest, DockItemsShowAndHideTheirDocksAndFollowThem) {
  MakeWindow();
  QSignalSpy to_top_bar(TopBarModuleService::instance(),
                        &TopBarModuleService::SingerDockShowOrHide);
  QMenu* view = Menu(QStringLiteral("视图"));
  QAction* singers = Item(view, QStringLiteral("歌手列表"));
  singers->trigger();
  EXPECT_TRUE(window_->singer_dock()->isVisible());
  EXPECT_EQ(to_top_bar.count(), 1);
  // The dock is now hidden from the bus and not from the menu, and the item must lose its check
  // mark all the same.
  emit CreateModuleService::instance()->SnShowOrHideSingerDock(false);
  EXPECT_FALSE(window_->singer_dock()->isVisible());
  EXPECT_FALSE(singers->isChecked());

  QAction* history = Item(view, QStringLiteral("历史记录"));
  history->trigger();
  EXPECT_TRUE(window_->history_dock()->isVisible());
  EXPECT_EQ(sensor_.events.last(), "click_history");
  // Hiding the dock directly stands for any way of closing it that bypasses the menu.
  window_->history_dock()->hide();
  EXPECT_FALSE(history->isChecked());
}

TEST_F(MainWindowMenuTest, OnlyTheFirstChatRequestOfTheBusGreets) {
  WithChatterAndRapSinger();
  MakeWindow();
  QSignalSpy greeting(ChatModuleService::instance(),
                      &ChatModuleService::SnInsertFirstShowChatMessage);
  CreateModuleService* bus = CreateModuleService::instance();
  // The first show from the bus inserts the greeting and clears the flag. The second show further
  // down finds the flag cleared and leaves the count at 1.
  emit bus->SnShowOrHideChatDock(true);
  EXPECT_TRUE(window_->chat_dock()->isVisible());
  EXPECT_FALSE(ChatFirstShow());
  EXPECT_EQ(greeting.count(), 1);
  emit bus->SnShowOrHideChatDock(false);
  EXPECT_FALSE(window_->chat_dock()->isVisible());
  emit bus->SnShowOrHideChatDock(true);
  EXPECT_EQ(greeting.count(), 1);

  // With the flag set again, the chat is opened from the menu. The count stays at 1 and the flag
  // stays true, so the greeting belongs to the bus request and not to the dock becoming visible.
  hub_.LocalReqPutData(settings::kGroupAppSetting, settings::kChatFirstShow, true);
  // Hidden first, because the item toggles the dock and would otherwise close it.
  window_->chat_dock()->hide();
  Item(Menu(QStringLiteral("视图")), QStringLiteral("聊天"))->trigger();
  EXPECT_TRUE(window_->chat_dock()->isVisible());
  EXPECT_EQ(greeting.count(), 1);
  EXPECT_TRUE(ChatFirstShow());
}

TEST_F(MainWindowMenuTest, TheMaterialRequestOfTheBusActsAsTheMenuItem) {
  WithChatterAndRapSinger();
  MakeWindow();
  // The bus request has to leave the same traces as a click on the item: the dock, the click event
  // and the check mark.
  emit CreateModuleService::instance()->SnShowOrHideMaterialDock(true);
  EXPECT_TRUE(window_->material_dock()->isVisible());
  EXPECT_EQ(sensor_.events.last(), "click_material");
  EXPECT_TRUE(Item(Menu(QStringLiteral("视图")), QStringLiteral("素材库"))->isChecked());
  emit CreateModuleService::instance()->SnShowOrHideMaterialDock(false);
  EXPECT_FALSE(window_->material_dock()->isVisible());
}

TEST_F(MainWindowMenuTest, TheLanesCheckReadsThePreferenceEachTimeTheViewMenuOpens) {
  MakeWindow();
  QMenu* view = Menu(QStringLiteral("视图"));
  QAction* lanes = Item(view, QStringLiteral("曲速、拍号、调号"));
  for (const bool stored : {true, false}) {
    hub_.LocalReqPutData(settings::kGroupPreferences, settings::kPreferencesControlArea, stored);
    // Emitting the signal runs the menu's refresh without popping it up. Storing true and then
    // false shows that the preference is read at each opening and not just once.
    emit view->aboutToShow();
    EXPECT_EQ(lanes->isChecked(), stored);
  }
  QSignalSpy refresh(TrackModuleService::instance(),
                     &TrackModuleService::SnRefreshControlAreaTrack);
  // The loop ended with the preference at false and the item unchecked, so this click turns it on.
  // The read below falls back to false, so true can come only from a stored value.
  lanes->trigger();
  EXPECT_TRUE(hub_.LocalReqGetBoolData(settings::kGroupPreferences,
                                       settings::kPreferencesControlArea, false));
  EXPECT_EQ(refresh.count(), 1);
}

TEST_F(MainWindowMenuTest, AConfirmedVocalToMidiAddressIsStored) {
  MakeWindow();
  Item(Menu(QStringLiteral("工具")), QStringLiteral("修改人声转换地址"))->trigger();
  // The item must return while its dialog is still open; the test then fills in the dialog and
  // confirms it itself.
  auto* dialog = WaitForShownDialog<OpEditDialog>();
  ASSERT_NE(dialog, nullptr);
  auto* editor = dialog->findChild<QPlainTextEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, QStringLiteral("http://a2m.example:9000"));
  dialog->confirm();
  EXPECT_EQ(log_center_.getA2MUrl(), "http://a2m.example:9000");
}

TEST_F(MainWindowMenuTest, PagesOpenThroughTheUrlOpener) {
  const struct {
    const char* menu;
    const char* item;
    const QString& url;
  } cases[] = {{"Tunevale·Cantiva", "软件官网", kProductHomeUrl},
               {"帮助", "授权文档", kAuthorizationDocUrl},
               {"帮助", "使用教程", kTutorialUrl},
               {"帮助", "常见问题", kFaqDocUrl}};
  MakeWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    // Each case gets its own recorder, so the list must hold exactly the one page this item
    // opened.
    UrlRecorder recorder;
    Item(Menu(QString::fromUtf8(c.menu)), QString::fromUtf8(c.item))->trigger();
    EXPECT_EQ(recorder.urls(), QList<QUrl>{QUrl(c.url)});
  }
}

TEST_F(MainWindowMenuTest, TheRecentAndExampleMenusFillFromTheReplies) {
  MakeWindow();
  QList<std::shared_ptr<UserWorkInfo>> recent;
  // Sixteen works, song0 to song15, are one more than the menu takes; it shows 15 and still begins
  // with song0.
  for (int i = 0; i < 16; ++i) {
    auto info = std::make_shared<UserWorkInfo>();
    info->SetPath(QStringLiteral("/works/song%1.mela3").arg(i));
    recent.append(info);
  }
  emit works_.SnLoadUserWorkInfosSuccessByWorkCenter(recent);
  ASSERT_EQ(window_->recent_menu()->actions().size(), 15);
  // The text is the file name without folder and suffix, while the item's data keeps the full path
  // needed to open the work.
  EXPECT_EQ(window_->recent_menu()->actions().first()->text(), "song0");
  EXPECT_EQ(window_->recent_menu()->actions().first()->data().toString(), "/works/song0.mela3");

  auto example = std::make_shared<TemplateWorkInfo>();
  example->set_file_path(QStringLiteral("/templates/示例一.mela3"));
  // The menu may already hold entries, so the new one is checked relative to the count before it.
  const int before = static_cast<int>(window_->examples_menu()->actions().size());
  emit hub_.SnRepLoadTemplateWorksSuccessByResource({example});
  ASSERT_EQ(window_->examples_menu()->actions().size(), before + 1);
  EXPECT_EQ(window_->examples_menu()->actions().last()->text(), "示例一");
}

TEST_F(MainWindowMenuTest, NewPausesAndOpensANewWorkWhenNothingIsUnsaved) {
  MakeWindow();
  // Keeping the old work alive ensures that the new one cannot have the same address.
  const std::shared_ptr<const Work> before = CurrentWork();
  const int pauses_before = pauses();
  Item(Menu(QStringLiteral("文件")), QStringLiteral("新建"))->trigger();
  // The pause and the pending action are set within the click itself, whereas the new work arrives
  // later through the event loop.
  EXPECT_EQ(pauses(), pauses_before + 1);
  EXPECT_EQ(window_->pending_action(), CreateMainWindow::kPendingNew);
  EXPECT_TRUE(QTest::qWaitFor([&] { return CurrentWork() != before; }, 10000));
}

}  // namespace
}  // namespace cantiva::test
