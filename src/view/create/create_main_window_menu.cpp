// The editor window's menu bar: seven menus whose items forward to the clipboard and undo
// buses, the transport's import and export signals, the track bus, the docks, the dialogs and
// the open and save flow. Texts and keys of the items come from the table of editor actions.
#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>
#include <functional>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/module/create_module_service.h"
#include "models/module/shell_module_services.h"
#include "models/module/track_module_service.h"
#include "models/module/undo_module_service.h"
#include "models/telemetry/log_center.h"
#include "models/telemetry/sensor_center.h"
#include "models/work/user_work_center.h"
#include "url_opener/url_opener.h"
#include "view/actions/action_binding.h"
#include "view/create/create_main_presenter.h"
#include "view/create/create_main_window.h"
#include "view/create/main_window_parts.h"
#include "view/create/window_modal.h"
#include "view/dialog/about/about_cv_dialog.h"
#include "view/dialog/about/feedback_dialog.h"
#include "view/dialog/diagnosis/diagnosis_dialog.h"
#include "view/dialog/edit/op_edit_dialog.h"
#include "view/dialog/preferences_setting_dialog/preferences_setting_dialog.h"
#include "view/dialog/shortcut/shortcut_key_show_dialog.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_session.h"
#include "view/undo/clipboard/cv_clip_board.h"
#include "works/bean/constants.h"
#include "works/bean/singer_center.h"

namespace cantiva {

namespace {

const QString kA2MUrlTitle = QStringLiteral("修改人声转换地址");

void OpenPage(const QString& address) { url_opener::Open(QUrl(address)); }

// Runs |dialog| modally; it deletes itself when closed.
void RunModal(QDialog* dialog) {
  // The dialog has to come from new, and the pointer must not be used after exec() returns.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->exec();
}

// Shows |dock| between |before_show| and |after_show|, or hides it.
void SetDockShown(QDockWidget* dock, bool show, const std::function<void()>& before_show,
                  const std::function<void()>& after_show) {
  if (!show) {
    dock->hide();
    return;
  }
  // Calling an empty std::function throws, so each callback is tested first. Hiding runs neither
  // of them.
  if (before_show) before_show();
  dock->show();
  if (after_show) after_show();
}

// A checkable item whose check mark follows |dock|'s visibility; checking shows the dock,
// unchecking hides it.
QAction* AddDockItem(QMenu* menu, ActionId id, QDockWidget* dock,
                     const std::function<void()>& before_show = {},
                     const std::function<void()>& after_show = {}) {
  QAction* item = AddActionItem(menu, id);
  item->setCheckable(true);
  // setChecked() does not emit triggered, so a check mark that follows the dock does not come back
  // as a request to show or hide it.
  QObject::connect(dock, &QDockWidget::visibilityChanged, item, &QAction::setChecked);
  // The callbacks are captured by value because the parameters may refer to temporaries, such as
  // the empty defaults, that are gone once this function returns. With |dock| as the context, the
  // connection ends when the dock is destroyed.
  QObject::connect(item, &QAction::triggered, dock, [dock, before_show, after_show](bool checked) {
    SetDockShown(dock, checked, before_show, after_show);
  });
  return item;
}

}  // namespace

// The order of the calls is the order of the menus in the bar. The docks must exist by now:
// SetupViewMenu connects to the singer and history docks without a test, and leaves out the
// material and chat items when those docks are null at this moment.
void CreateMainWindow::SetupMenu() {
  SetupAppMenu();
  SetupFileMenu();
  SetupEditMenu();
  SetupTrackMenu();
  SetupViewMenu();
  SetupToolsMenu();
  SetupHelpMenu();
}

void CreateMainWindow::SetupAppMenu() {
  QMenu* menu = menuBar()->addMenu(tr("Tunevale·Cantiva"));
  // show() returns at once and the dialog stays open beside the editor, so it is created with new
  // and deletes itself on closing.
  QAction* about = AddActionItem(menu, ActionId::kAbout, this, [this] {
    auto* dialog = new AboutCvDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
  });
  QAction* preferences = AddActionItem(menu, ActionId::kPreferences, this, [this] {
    OpenWindowModal(new PreferencesSettingDialog(this, false));
  });
  QAction* home = AddActionItem(menu, ActionId::kHomePage, this, [] { OpenPage(kProductHomeUrl); });
  // On macOS this role moves the items to the application menu. Setting it also keeps Qt from
  // choosing a role by the item's text.
  for (QAction* item : {about, preferences, home}) {
    item->setMenuRole(QAction::ApplicationSpecificRole);
  }
}

void CreateMainWindow::SetupFileMenu() {
  QMenu* menu = menuBar()->addMenu(tr("文件"));
  // New and Open do not act directly. BeginReplacingWork pauses playback and records the pending
  // action, then asks about unsaved changes if there are some. The action itself runs in
  // CheckSaveState, either at once, after the user discards, or after a successful save.
  AddActionItem(menu, ActionId::kNewWork, this, [this] { BeginReplacingWork(kPendingNew); });
  AddActionItem(menu, ActionId::kOpenWork, this, [this] { BeginReplacingWork(kPendingOpen); });
  // The menu starts empty. LoadUserWorkInfosSuccess clears and refills it with at most 15 works,
  // and AddNewWorkInfo appends single ones. Both do nothing while this pointer is null.
  recent_menu_ = new QMenu(QStringLiteral("最近打开"), menu);
  menu->addMenu(recent_menu_);
  AddActionItem(menu, ActionId::kSave, this, [this] {
    // An action left over from a cancelled prompt has to be dropped here. If the user chose New
    // and then cancelled, kPendingNew is still set, and SaveWorksSuccess would open a new work
    // after this save instead of just reporting it.
    pending_action_ = kPendingNone;
    SaveWorks();
  });
  AddActionItem(menu, ActionId::kSaveAs, this, [this] {
    // Cleared for the same reason as in Save. The true below marks the save as a copy, after which
    // SaveWorksSuccess leaves the unsaved state of the work as it was.
    pending_action_ = kPendingNone;
    SaveWorksToLocal(true);
  });
  menu->addSeparator();
  AudioControl* control = AudioControl::instance();
  QMenu* import = new QMenu(tr("导入"), this);
  AddActionItem(import, ActionId::kImportAudio, control, &AudioControl::ImportAudio);
  AddActionItem(import, ActionId::kImportMidi, control, &AudioControl::ImportMidi);
  menu->addMenu(import);
  QMenu* export_menu = new QMenu(QStringLiteral("导出"), this);
  AddActionItem(export_menu, ActionId::kExportAudio, control, &AudioControl::ExportAudio);
  AddActionItem(export_menu, ActionId::kExportMidi, control, &AudioControl::ExportMidi);
  menu->addMenu(export_menu);
  menu->addSeparator();
  // Leaving by the menu runs what closing the window runs, the unsaved prompt first. Its role
  // moves it to the application menu on macOS.
  QAction* quit = AddActionItem(menu, ActionId::kQuit, this, [this] { close(); });
  quit->setMenuRole(QAction::QuitRole);
}

void CreateMainWindow::SetupEditMenu() {
  QMenu* menu = menuBar()->addMenu(tr("编辑"));
  CvClipBoard* clipboard = CvClipBoard::instance();
  UndoModuleService* undo_bus = UndoModuleService::instance();
  AddActionItem(menu, ActionId::kSelectAll, clipboard, &CvClipBoard::SelectAll);
  AddActionItem(menu, ActionId::kDeselect, clipboard, &CvClipBoard::DeSelect);
  menu->addSeparator();
  // Undo and redo act through the song session, while their enabled state comes from the undo bus.
  QAction* undo =
      AddActionItem(menu, ActionId::kUndo, this, [] { SongSession::instance()->Undo(); });
  QAction* redo =
      AddActionItem(menu, ActionId::kRedo, this, [] { SongSession::instance()->Redo(); });
  // Both start disabled because the signals below report changes only. Until the first one
  // arrives, there is nothing to say that a step can be undone or redone.
  undo->setEnabled(false);
  redo->setEnabled(false);
  connect(undo_bus, &UndoModuleService::CanUndoChanged, undo, &QAction::setEnabled);
  connect(undo_bus, &UndoModuleService::CanRedoChanged, redo, &QAction::setEnabled);
  menu->addSeparator();
  QAction* cut = AddActionItem(menu, ActionId::kCut, clipboard, &CvClipBoard::Cut);
  QAction* copy = AddActionItem(menu, ActionId::kCopy, clipboard, &CvClipBoard::Copy);
  QAction* paste = AddActionItem(menu, ActionId::kPaste, clipboard, &CvClipBoard::Paste);
  QAction* clone = AddActionItem(menu, ActionId::kClone, clipboard, &CvClipBoard::Clone);
  QAction* remove = AddActionItem(menu, ActionId::kDelete, clipboard, &CvClipBoard::Delete);
  menu->addSeparator();
  QAction* split = AddActionItem(menu, ActionId::kSplit, clipboard, &CvClipBoard::Split);
  // The handler takes no state from the signal and asks the clipboard again for each group. Cut,
  // copy, clone and delete share one answer, while paste and split have their own. Select all and
  // deselect are not touched here.
  connect(clipboard, &CvClipBoard::RefreshOperateCanUse, this,
          [clipboard, cut, copy, paste, clone, remove, split] {
            const bool other = clipboard->CanOtherOperate();
            for (QAction* item : {cut, copy, clone, remove}) item->setEnabled(other);
            paste->setEnabled(clipboard->CanPasteOperate());
            split->setEnabled(clipboard->CanSplitOperate());
          });
}

void CreateMainWindow::SetupTrackMenu() {
  QMenu* menu = menuBar()->addMenu(tr("轨道"));
  TrackModuleService* tracks = TrackModuleService::instance();
  // One signal serves both kinds of singer track: the first argument is false here and true for
  // the rap track below.
  AddActionItem(menu, ActionId::kNewSingerTrack, tracks,
                [tracks] { emit tracks->SnCreateNewSingerTrackByMenu(false, QString()); });
  AddActionItem(menu, ActionId::kNewAudioTrack, tracks,
                &TrackModuleService::SnCreateNewAudioTrackByMenu);
  // This is asked once, while the menu is being built, so the item is either present or absent for
  // as long as the menu lives.
  if (SingerCenter::instance()->HasRapSinger()) {
    AddActionItem(menu, ActionId::kNewRapTrack, tracks,
                  [tracks] { emit tracks->SnCreateNewSingerTrackByMenu(true, QString()); });
  }
}

void CreateMainWindow::SetupViewMenu() {
  QMenu* menu = menuBar()->addMenu(tr("视图"));
  SensorCenter* sensor = SensorCenter::instance();
  TopBarModuleService* top_bar = TopBarModuleService::instance();
  CreateModuleService* create = CreateModuleService::instance();

  AddDockItem(menu, ActionId::kSingerDock, singer_dock_);
  // The top bar hears of every visibility change, whether it came from this menu, the service or
  // the dock's own close button.
  connect(singer_dock_, &QDockWidget::visibilityChanged, top_bar,
          &TopBarModuleService::SingerDockShowOrHide);
  // The service's request changes the dock alone. The resulting visibilityChanged then updates the
  // menu's check mark and the top bar, so neither needs a call of its own.
  connect(create, &CreateModuleService::SnShowOrHideSingerDock, singer_dock_,
          &QDockWidget::setVisible);

  // The click is reported just before the dock is shown, and unchecking the item reports nothing.
  AddDockItem(menu, ActionId::kHistoryDock, history_dock_,
              [sensor] { sensor->SendClickHistory(); });

  if (material_dock_ != nullptr) {
    // The menu item and the service's signal share this callback, so a show by either route is
    // reported in the same way.
    const std::function<void()> click = [sensor] { sensor->SendClickMaterial(); };
    AddDockItem(menu, ActionId::kMaterialDock, material_dock_, click);
    connect(material_dock_, &QDockWidget::visibilityChanged, top_bar,
            &TopBarModuleService::MaterialDockShowOrHide);
    // A lambda cannot capture a member by name without |this|, so the pointer is copied to a
    // local. The connection then depends on the dock and not on the window.
    QDockWidget* dock = material_dock_;
    connect(create, &CreateModuleService::SnShowOrHideMaterialDock, dock,
            [dock, click](bool show) { SetDockShown(dock, show, click, {}); });
  }
  if (chat_dock_ != nullptr) {
    // Here the click is reported after the show, so the callback goes in the last argument and the
    // one before it stays empty.
    AddDockItem(menu, ActionId::kChatDock, chat_dock_, {}, [sensor] { sensor->SendClickChat(); });
    connect(chat_dock_, &QDockWidget::visibilityChanged, top_bar,
            &TopBarModuleService::ChatDockShowOrHide);
    // Requests from the service take a longer route than the menu item, because that method also
    // inserts the message for the first show.
    connect(create, &CreateModuleService::SnShowOrHideChatDock, this,
            &CreateMainWindow::ShowOrHideChatDockByService);
  }

  keyboard_action_ = AddActionItem(menu, ActionId::kKeyboard);
  keyboard_action_->setCheckable(true);
  // triggered fires when the user picks the item and not on setChecked(), so code that only
  // corrects the check mark does not run ShowKeyboard.
  connect(keyboard_action_, &QAction::triggered, this, &CreateMainWindow::ShowKeyboard);

  QAction* lanes = AddActionItem(menu, ActionId::kControlLanes);
  lanes->setCheckable(true);
  connect(lanes, &QAction::triggered, this, [](bool checked) {
    // The setting is written before the signal goes out, so a receiver that reads it in response
    // finds the new value.
    ModelProvider::instance()->LocalReqPutData(settings::kGroupPreferences,
                                               settings::kPreferencesControlArea, checked);
    emit TrackModuleService::instance()->SnRefreshControlAreaTrack();
  });
  // The check mark is read from the setting each time the menu opens, so it is right even if the
  // setting was changed elsewhere. setChecked() does not emit triggered, so nothing is written
  // back.
  connect(menu, &QMenu::aboutToShow, lanes, [lanes] {
    lanes->setChecked(ModelProvider::instance()->LocalReqGetBoolData(
        settings::kGroupPreferences, settings::kPreferencesControlArea,
        settings::kPreferencesControlAreaDefault));
  });
}

// AudioControl is told of both showing and hiding, while the click is reported for showing only.
void CreateMainWindow::ShowKeyboard(bool show) {
  if (show) {
    SensorCenter::instance()->SendClickKeyboard();
    keyboard_->show();
  } else {
    keyboard_->hide();
  }
  AudioControl::instance()->set_key_board_show(show);
}

void CreateMainWindow::ShowOrHideChatDockByService(bool show) {
  // Hiding ends here, so it neither uses up the first-show flag nor reports a click.
  if (!show) {
    chat_dock_->hide();
    return;
  }
  ModelProvider* hub = ModelProvider::instance();
  if (hub->LocalReqGetBoolData(settings::kGroupAppSetting, settings::kChatFirstShow,
                               settings::kChatFirstShowDefault)) {
    // The flag is stored as false before the signal goes out, so later requests skip the message.
    // The message is also requested before the dock is shown.
    hub->LocalReqPutData(settings::kGroupAppSetting, settings::kChatFirstShow, false);
    emit ChatModuleService::instance()->SnInsertFirstShowChatMessage();
  }
  SensorCenter::instance()->SendClickChat();
  chat_dock_->show();
}

void CreateMainWindow::SetupToolsMenu() {
  QMenu* menu = menuBar()->addMenu(tr("工具"));
  AddActionItem(menu, ActionId::kSeparateVocals, this, [this] { WaveSplit(QString(), QString()); });
  AddActionItem(menu, ActionId::kManualTempo, this,
                [this] { MainWindowParts::instance()->open_manual_speed_dialog(this); });
  AddActionItem(menu, ActionId::kVocalToMidi, this, [this] { DryToMidi(QString(), nullptr); });
  AddActionItem(menu, ActionId::kVocalToMidiAddress, this, [this] {
    auto* dialog = new OpEditDialog(this);
    dialog->setTitle(kA2MUrlTitle);
    // The connection is made before the dialog opens, so a confirmed text has a receiver from the
    // start. If the dialog is closed without ConfirmContent, the address stays as it was.
    connect(dialog, &OpEditDialog::ConfirmContent, LogCenter::instance(),
            [](const QString& text) { LogCenter::instance()->setA2MUrl(text); });
    OpenWindowModal(dialog);
  });
}

void CreateMainWindow::SetupHelpMenu() {
  QMenu* menu = menuBar()->addMenu(tr("帮助"));
  AddActionItem(menu, ActionId::kLicenceDocument, this, [] { OpenPage(kAuthorizationDocUrl); });
  // These dialogs have no parent to delete them, so they rely on RunModal's delete-on-close.
  // Without a parent, exec() blocks input to the whole application and not just to this window.
  AddActionItem(menu, ActionId::kFeedback, this, [] { RunModal(new FeedbackDialog()); });
  AddActionItem(menu, ActionId::kShortcutList, this, [] { RunModal(new ShortcutKeyShowDialog()); });
  AddActionItem(menu, ActionId::kBeginnerGuide, this, &CreateMainWindow::ShowBeginnerGuide);
  AddActionItem(menu, ActionId::kTutorial, this, [] { OpenPage(kTutorialUrl); });
  AddActionItem(menu, ActionId::kFaq, this, [] { OpenPage(kFaqDocUrl); });
  AddActionItem(menu, ActionId::kNetworkDiagnosis, this,
                [this] { OpenWindowModal(new DiagnosisDialog(this)); });
  // The menu starts empty and is filled by RefreshExampleWorks, which ignores its list while this
  // pointer is null.
  examples_menu_ = new QMenu(tr("示例工程"), menu);
  menu->addMenu(examples_menu_);
}

}  // namespace cantiva
