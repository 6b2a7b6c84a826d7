/*
 * Builds the fixed frame of the editor window, from top bar, status strip and docks to on-screen
 * keyboard and task button, and passes key events on to that keyboard. The constructor makes the
 * presenter and subscribes to two services; InitView() then creates the widgets in an order that
 * matters, because later steps work on what earlier ones made. InitData() hands over to the
 * presenter, and ShowCreatePage() restores the layout and starts the editing clock. The chat and
 * material docks are optional and stay null when their condition fails.
 */
#include "view/create/create_main_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

#include "models/account/user_account.h"
#include "models/database/user_work_info.h"
#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/module/home_module_service.h"
#include "models/module/shell_module_services.h"
#include "models/resource/template_work_info.h"
#include "models/telemetry/sensor_center.h"
#include "view/common/theme/main_window_metrics.h"
#include "view/common/theme/theme.h"
#include "view/common/util/screen_util.h"
#include "view/create/create_main_presenter.h"
#include "view/create/dock_tool_bar.h"
#include "view/create/editing_period.h"
#include "view/create/main_window_parts.h"
#include "view/create/top_bar/top_tool_bar.h"
#include "view/edit/audio/audio_bridge.h"
#include "view/edit/audio/audio_control.h"
#include "works/bean/singer_center.h"

namespace cantiva {

namespace metrics = main_window_metrics;

namespace {

const QString kDeviceChanged =
    QStringLiteral("检测到音频设备发生变化，如有需求可以在偏好设置中进行调整");

}  // namespace

CreateMainWindow::CreateMainWindow(QWidget* parent)
    : QMainWindow(parent), presenter_(nullptr), period_(new EditingPeriod(this)) {
  setAcceptDrops(true);
  setObjectName(QStringLiteral("create_main_window"));
  ScreenUtil::instance()->setCurShowWidget(this);
  presenter_ = new CreateMainPresenter(this, this);
  presenter_->InitSn();
  setContextMenuPolicy(Qt::NoContextMenu);
  connect(HomeModuleService::instance(), &HomeModuleService::SnOpenProgramWorkPath, this,
          &CreateMainWindow::SlOpenProgramWorkPath);
  connect(AudioControl::instance(), &AudioControl::AudioDeviceChanged, this,
          [this] { showTips(kDeviceChanged, ToastMsg::TOAST_NORMAL); });
}

// The presenter ignores the parent it was given, so no Qt parent frees it. It goes before the base
// class destroys the child widgets.
CreateMainWindow::~CreateMainWindow() { delete presenter_; }

// SetupConnect() replaces title bars on the docks, so it has to follow SetupDockWidget(); run
// earlier, it would find null pointers and skip them all.
void CreateMainWindow::InitView() {
  setStyleSheet(theme::StyleSheet(QStringLiteral("main_window")));
  track_area_ = MainWindowParts::instance()->make_track_area(this);
  setCentralWidget(track_area_);
  SetupToolbar();
  SetupDockWidget();
  SetupKeyBoard();
  SetupConnect();
  SetupMenu();
  SetupTask();
}

void CreateMainWindow::InitData() { presenter_->LoadData(); }

void CreateMainWindow::SetupToolbar() {
  setUnifiedTitleAndToolBarOnMac(true);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("top_bar"));
  bar->setFixedHeight(metrics::kTopBarHeight);
  top_tool_bar_ = new TopToolBar();
  top_tool_bar_->InitView();
  top_tool_bar_->InitData();
  bar->addWidget(top_tool_bar_);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setWindowTitle(tr("控制栏"));
  addToolBar(Qt::TopToolBarArea, bar);

  auto* strip = new QStatusBar(this);
  strip->setObjectName(QStringLiteral("status_strip"));
  strip->setFixedHeight(metrics::kStatusStripHeight);
  setStatusBar(strip);
}

// Leaves the dock empty and does not hide it: the caller sets the content and calls hide() where
// the dock should start closed. addDockWidget() makes the window its parent; Qt::Horizontal places
// docks sharing an area side by side.
QDockWidget* CreateMainWindow::AddDock(const char* name, const QString& title,
                                       Qt::DockWidgetArea area, Qt::DockWidgetAreas allowed) {
  auto* dock = new QDockWidget();
  dock->setObjectName(QString::fromLatin1(name));
  dock->setWindowTitle(title);
  dock->setAllowedAreas(allowed);
  addDockWidget(area, dock, Qt::Horizontal);
  return dock;
}

void CreateMainWindow::SetupDockWidget() {
  MainWindowParts* parts = MainWindowParts::instance();
  // All four corners go to the side areas, so left and right docks run the full height and a
  // bottom piano dock spans only the width between them.
  setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
  setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
  setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
  setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
  // This replaces Qt's default options, which include AllowTabbedDocks, so docks can be split
  // beside each other but not stacked as tabs.
  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);

  piano_dock_ = AddDock("dock_piano", tr("钢琴卷帘"), Qt::BottomDockWidgetArea,
                        Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
  const PianoAreaParts piano = parts->make_piano_area(piano_dock_);
  piano_dock_->setWidget(piano.area);
  piano_dock_->setTitleBarWidget(piano.tool_bar);

  singer_dock_ =
      AddDock("dock_singer", tr("歌手库"), Qt::LeftDockWidgetArea, Qt::AllDockWidgetAreas);
  singer_dock_->setWidget(parts->make_singer_list(singer_dock_));
  singer_dock_->hide();

  const Qt::DockWidgetAreas sides = Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea;
  history_dock_ = AddDock("dock_undo_list", tr("历史记录"), Qt::RightDockWidgetArea, sides);
  history_dock_->setWidget(parts->make_undo_list(history_dock_));
  history_dock_->hide();

  // Tested once, while the window is built: chatters that turn up later add no dock here.
  if (!UserAccount::instance()->getChatters().isEmpty()) {
    chat_dock_ = AddDock("dock_chat", tr("聊天"), Qt::RightDockWidgetArea, sides);
    chat_dock_->setWidget(parts->make_chat(chat_dock_));
    chat_dock_->hide();
  }
  if (SingerCenter::instance()->HasRapSinger()) {
    material_dock_ =
        AddDock("dock_material", tr("素材库"), Qt::RightDockWidgetArea, Qt::AllDockWidgetAreas);
    material_dock_->setWidget(parts->make_material(material_dock_));
    material_dock_->hide();
  }

  // Connected once the dock is hidden, so building the window writes nothing.
  connect(singer_dock_, &QDockWidget::visibilityChanged, this, [](bool visible) {
    // Not just the user's changes are stored: a guide that reveals the singer dock writes true
    // here as well.
    ModelProvider::instance()->LocalReqPutData(settings::kGroupPreferences,
                                               settings::kSingerListVisibility, visible);
  });
}

void CreateMainWindow::SetupKeyBoard() {
  KeyboardEvents events;
  events.note_on = [](int note) { emit AudioControl::instance()->MidiInput(note, true); };
  events.note_off = [](int note) { emit AudioControl::instance()->MidiInput(note, false); };
  events.hidden = [this] {
    // setChecked() does not emit triggered(), so the signal is emitted by hand for its listeners.
    // The action is looked up when the callback runs, being still null while the keyboard is made.
    keyboard_action_->setChecked(false);
    emit keyboard_action_->triggered(false);
  };
  keyboard_ = MainWindowParts::instance()->make_keyboard(this, events);
}

void CreateMainWindow::DecorateWithTitleBar(QDockWidget* dock) {
  if (dock == nullptr) return;
  auto* bar = new DockToolBar(dock);
  bar->SetDockWidget(dock);
  dock->setTitleBarWidget(bar);
  dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  dock->hide();
}

void CreateMainWindow::SetupConnect() {
  // An empty widget replaces the standard title bar, so these docks show no caption and no float
  // or close button.
  for (QDockWidget* dock : {singer_dock_, material_dock_}) {
    if (dock != nullptr) dock->setTitleBarWidget(new QWidget(dock));
  }
  DecorateWithTitleBar(history_dock_);
  DecorateWithTitleBar(chat_dock_);
}

void CreateMainWindow::SetupTask() {
  task_button_ = MainWindowParts::instance()->make_task_button(this);
  // raise() lifts the button above the siblings that exist by now, so widgets added to the window
  // later would cover it.
  task_button_->raise();
  task_button_->hide();
}

void CreateMainWindow::ForwardToKeyboard(QKeyEvent* event) {
  // keyboard_ is null until SetupKeyBoard() has run. sendEvent() delivers at once and does not
  // take ownership of the event.
  if (keyboard_ != nullptr && keyboard_->isVisible()) {
    QCoreApplication::sendEvent(keyboard_, event);
  }
}

// A key gets here when the focused widget left it unaccepted, so one consumed by a text field
// never reaches the keyboard.
void CreateMainWindow::keyPressEvent(QKeyEvent* event) {
  QMainWindow::keyPressEvent(event);
  ForwardToKeyboard(event);
}

void CreateMainWindow::keyReleaseEvent(QKeyEvent* event) {
  QMainWindow::keyReleaseEvent(event);
  ForwardToKeyboard(event);
}

void CreateMainWindow::ShowCreatePage() {
  LoadLayout();
  period_->Start();
  SensorCenter::instance()->SendStartCreate(false, false);
  SensorCenter::instance()->SendGoToMainPageEvent(QString());
}

}  // namespace cantiva
