/*
 * Prepares an editor window whose guides, plug-in check, task button and keyboard are replaced by
 * recorders. The constructor fills parts_ and marks the first-run guides as shown; a test can
 * still change flags, parts or the account before MakeWindow opens the window and waits for a new
 * work. Afterwards the tests reach the menus by their visible text through Menu and Item, and read
 * what happened from lists such as guides_ and bridge_checks_.
 */
#include "main_window_fixture.h"

#include <QMenuBar>
#include <QTest>

#include "models/local/setting_keys.h"
#include "models/module/create_module_service.h"
#include "view/create/cloud_task/task_model.h"
#include "works/bean/ai_singer.h"

namespace cantiva::test {

namespace {

// Upper limit in real milliseconds, since the wait for the work does not run on the manual clock.
constexpr int kOpenTimeoutMs = 10000;

}  // namespace

FakeKeyboard::FakeKeyboard(QWidget* parent, KeyboardEvents events)
    : QWidget(parent, Qt::Tool), events_(std::move(events)) {
  setObjectName(QStringLiteral("KeyboardPiano"));
  resize(400, 120);
  hide();
}

void FakeKeyboard::keyPressEvent(QKeyEvent* event) {
  // A key held down sends repeated presses and releases. Skipping the repeats gives one note_on
  // and one note_off for each hold.
  if (event->key() == Qt::Key_A && !event->isAutoRepeat()) events_.note_on(kNote);
}

void FakeKeyboard::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_A && !event->isAutoRepeat()) events_.note_off(kNote);
}

MainWindowTest::MainWindowTest() {
  // A returning user: the first-run guides have been shown, so they leave the docks alone.
  for (const char* key : {settings::kBeginnerGuideIsShow, settings::kMarkTrackIsShow}) {
    hub_.LocalReqPutData(settings::kGroupAppSetting, key, true);
  }
  // The recorders below copy this lambda, so it outlives the constructor; it captures just the
  // fixture, whose clock stamps the record.
  const auto note = [this](const QString& guide, QList<QRect> rects, QList<QPoint> points) {
    guides_.append({guide, clock_.MonotonicMs(), std::move(rects), std::move(points)});
  };
  parts_.guides.beginner = [note](QWidget*, const QList<QRect>& rects) {
    note(QStringLiteral("beginner"), rects, {});
  };
  parts_.guides.mark_track = [note](QWidget*, const QRect& button) {
    // The single rectangle is wrapped in a list so that all guides share one record type.
    note(QStringLiteral("mark_track"), {button}, {});
  };
  parts_.guides.midi_record = [note](QWidget*, const QPoint& quantize, const QPoint& record) {
    note(QStringLiteral("midi_record"), {}, {quantize, record});
  };
  parts_.guides.material = [note](QWidget*, const QList<QRect>& rects) {
    note(QStringLiteral("material"), rects, {});
  };
  parts_.guides.new_ui = [note](QWidget*) { note(QStringLiteral("new_ui"), {}, {}); };
  parts_.check_plugin_bridge = [this](QWidget*) { bridge_checks_.append(clock_.MonotonicMs()); };
  parts_.add_task = [this](QWidget*, const std::shared_ptr<TaskModel>& task) {
    tasks_.append(task);
  };
  parts_.make_keyboard = [this](QWidget* parent, const KeyboardEvents& events) {
    // The parent widget owns the keyboard; keyboard_ is a borrowed pointer for the tests.
    keyboard_ = new FakeKeyboard(parent, events);
    return keyboard_;
  };
}

// The window goes first, while the overrides and recorders it uses are still in place.
MainWindowTest::~MainWindowTest() { window_.reset(); }

void MainWindowTest::WithChatterAndRapSinger() {
  ASSERT_TRUE(account_.updateInfoByServerResult(
      QStringLiteral(R"({"access_token":"a","refresh_token":"r","singers":[],)"
                     R"("chatters":[{"c1":{"name":"A"}}]})")));
  auto rap = std::make_shared<AISinger>();
  rap->setIsRap(true);
  singers_.AddSinger(rap);
}

void MainWindowTest::MakeWindow() {
  window_ = std::make_unique<TipNotingWindow>();
  window_->InitView();
  window_->InitData();
  // Holding the old work keeps its address from being reused, so a different pointer below really
  // means a new work.
  const std::shared_ptr<const Work> before = works_.GetCurWork();
  emit CreateModuleService::instance()->SnOpenProjectByCreateService(UserWorkCenter::New, -1,
                                                                     QString());
  // The work arrives through the event loop. A new work alone is not enough: the title must be
  // filled in too before the window counts as open.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return works_.GetCurWork() != before && !window_->windowTitle().isEmpty(); },
      kOpenTimeoutMs));
  Respond(3);
  ProcessEvents();
}

QMenu* MainWindowTest::Menu(const QString& title) const {
  for (QAction* action : window_->menuBar()->actions()) {
    if (action->menu() != nullptr && action->text() == title) return action->menu();
  }
  return nullptr;
}

QAction* MainWindowTest::Item(QMenu* menu, const QString& text) {
  // Accepting null lets Item(Menu(title), text) be written in one go even when the menu is absent.
  if (menu == nullptr) return nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

QStringList MainWindowTest::ItemTexts(const QString& menu_title) const {
  QStringList texts;
  if (QMenu* menu = Menu(menu_title)) {
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator()) texts.append(action->text());
    }
  }
  return texts;
}

void MainWindowTest::Activate() {
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
}

}  // namespace cantiva::test
