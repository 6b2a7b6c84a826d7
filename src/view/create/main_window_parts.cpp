/*
 * Fills a table of functions through which the editor window builds its parts and reaches into
 * them afterwards. The constructor only stores functions that capture nothing, so no widget is
 * made until the window calls an entry. Makers hand back plain QWidget pointers; entries that need
 * the concrete type again recover it with qobject_cast and fall back to an empty answer, or do
 * nothing, when the widget is of another class. That lets a replaced maker return a different
 * widget without breaking the entries that query it.
 */
#include "view/create/main_window_parts.h"

#include <QDockWidget>

#include "util/single_instance.h"
#include "view/chat/chat_widget.h"
#include "view/common/contract/program_exit.h"
#include "view/common/theme/main_window_metrics.h"
#include "view/create/bridge/plugin_bridge_check.h"
#include "view/create/cloud_task/task_loading.h"
#include "view/create/top_bar/top_bar_parts.h"
#include "view/guide/guide_starters.h"
#include "view/material/material_lib_widget.h"
#include "view/piano/keys/keyboard_piano.h"
#include "view/piano/piano_area.h"
#include "view/piano/roll/edit_word_manager.h"
#include "view/piano/tool_bar/piano_tool_bar.h"
#include "view/singer/item_singer_list_widget.h"
#include "view/singer/singer_list_widget.h"
#include "view/track/track_area.h"
#include "view/undo/undo_widget.h"

namespace cantiva {

namespace {

// The guides take a std::vector while the window passes a QList. The order must be kept, because a
// guide knows its targets by position alone.
std::vector<QRect> ToVector(const QList<QRect>& rects) { return {rects.cbegin(), rects.cend()}; }

// Suits a view that needs nothing beyond its parent: InitView runs before InitData, so the data
// finds the controls already built. The parent owns the result.
template <typename View>
QWidget* MakeView(QWidget* parent) {
  auto* view = new View(parent);
  view->InitView();
  view->InitData();
  return view;
}

// The keyboard is also the context object of each connection, so the callbacks are dropped when it
// is destroyed. The std::function objects are copied into the connections, and |events| need not
// outlive this call.
QWidget* MakeKeyboard(QWidget* parent, const KeyboardEvents& events) {
  auto* keyboard = new KeyboardPiano(parent);
  QObject::connect(keyboard, &KeyboardPiano::NoteOn, keyboard, events.note_on);
  QObject::connect(keyboard, &KeyboardPiano::NoteOff, keyboard, events.note_off);
  QObject::connect(keyboard, &KeyboardPiano::KeyboardHide, keyboard, events.hidden);
  return keyboard;
}

}  // namespace

MainWindowParts* MainWindowParts::instance() { return SingleInstance<MainWindowParts>::Get(); }

MainWindowParts::MainWindowParts()
    : make_track_area([](QWidget* parent) { return MakeView<TrackArea>(parent); }),
      make_piano_area([](QDockWidget* dock) {
        // MakeView does not fit here, since the caller also needs the tool bar, which is fetched
        // only after the page has been initialised.
        auto* area = new PianoArea(dock);
        area->InitView();
        area->InitData();
        return PianoAreaParts{area, area->tool_bar()};
      }),
      make_singer_list([](QDockWidget* dock) { return MakeView<SingerListWidget>(dock); }),
      make_undo_list([](QDockWidget* dock) { return MakeView<UndoWidget>(dock); }),
      make_chat([](QDockWidget* dock) { return MakeView<ChatWidget>(dock); }),
      make_material([](QDockWidget* dock) { return MakeView<MaterialLibWidget>(dock); }),
      make_keyboard(&MakeKeyboard),
      make_task_button([](QWidget* parent) { return new TaskLoading(parent); }),
      open_manual_speed_dialog(
          [](QWidget* parent) { TopBarParts::instance()->open_manual_speed_dialog(parent); }),
      guides{[](QWidget* window, const QList<QRect>& targets) {
               guide::StartBeginnerGuide(window, ToVector(targets));
             },
             [](QWidget* window, const QRect& control_button) {
               guide::StartMarkTrackGuide(window, control_button);
             },
             [](QWidget* window, const QPoint& quantize_button, const QPoint& record_button) {
               guide::StartMidiInputGuide(window, quantize_button, record_button);
             },
             [](QWidget* window, const QList<QRect>& targets) {
               guide::StartMaterialGuide(window, ToVector(targets));
             },
             [](QWidget* window) { guide::StartNewUiGuide(window); }},
      guide_targets{[](QWidget* area) {
                      // A widget of another class, or null, gives a null cast and the point (0,
                      // 0). The three entries below give an empty rectangle in the same case, so
                      // callers can test for it.
                      auto* page = qobject_cast<PianoArea*>(area);
                      return page ? page->GetBtnQuantizePos() : QPoint();
                    },
                    [](QWidget* list) {
                      auto* singers = qobject_cast<SingerListWidget*>(list);
                      return singers ? singers->GetRapSingerRect() : QRect();
                    },
                    [](QWidget* area) {
                      auto* page = qobject_cast<TrackArea*>(area);
                      return page ? page->AddTrackPosition() : QRect();
                    },
                    [](QWidget* area) {
                      auto* page = qobject_cast<TrackArea*>(area);
                      return page ? page->ControlBtnPosition() : QRect();
                    }},
      check_plugin_bridge(&CheckPluginBridge),
      release_lyric_editor([] { EditWordManager::instance()->SetEditItem(nullptr); }),
      end_program(&ProgramExit::Exit),
      add_task([](QWidget* task_button, const std::shared_ptr<TaskModel>& task) {
        // The task is dropped without notice if the button is not a TaskLoading, as with a maker
        // replaced in a test.
        if (auto* tasks = qobject_cast<TaskLoading*>(task_button)) tasks->AddTask(task);
      }) {}

}  // namespace cantiva
