#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class QDockWidget;
class QWidget;

namespace cantiva {

class TaskModel;

// What the on-screen keyboard reports to the editor window.
struct KeyboardEvents {
  std::function<void(int note)> note_on;
  std::function<void(int note)> note_off;
  // The keyboard window was closed by its own controls.
  std::function<void()> hidden;
};

// The piano-roll page and the bar that serves as its dock's title bar.
struct PianoAreaParts {
  QWidget* area = nullptr;
  QWidget* tool_bar = nullptr;
};

// The onboarding overlays. Each makes its overlay on |window|, sizes it to the window and
// starts it; rectangles and points are in window coordinates.
struct GuideOverlays {
  // Tool centre, song information, singer dock, track area, piano dock, play button.
  std::function<void(QWidget* window, const QList<QRect>& targets)> beginner;
  std::function<void(QWidget* window, const QRect& control_button)> mark_track;
  std::function<void(QWidget* window, const QPoint& quantize_button, const QPoint& record_button)>
      midi_record;
  // Rap singer, add-track place, piano dock twice, material button, material dock.
  std::function<void(QWidget* window, const QList<QRect>& targets)> material;
  std::function<void(QWidget* window)> new_ui;
};

// Where the guides point inside parts of other editors, asked of the part's own widget, in the
// coordinates of the window that holds it.
struct GuideTargets {
  std::function<QPoint(QWidget* piano_area)> quantize_button;
  std::function<QRect(QWidget* singer_list)> rap_singer;
  std::function<QRect(QWidget* track_area)> add_track;
  std::function<QRect(QWidget* track_area)> control_button;
};

// The one place where the editor window gets what other parts of the editor build: the track
// page, the piano-roll page, the dock contents, the on-screen keyboard, the background-task
// button, the tempo measuring dialog and the hooks of the guides, the plug-in bridge check and
// the background cloud tasks. Each maker returns its widget ready (InitView and InitData called).
// A part not built yet is a stand-in with the part's object name until its own entry here is
// replaced.
//
// A test installs its own entries through ScopedInstanceOverride<MainWindowParts>.
class MainWindowParts {
 public:
  static MainWindowParts* instance();

  // The landed parts and the stand-ins.
  MainWindowParts();

  // The central track page, owned by |parent|.
  std::function<QWidget*(QWidget* parent)> make_track_area;
  // The piano-roll page of |dock| and its tool bar.
  std::function<PianoAreaParts(QDockWidget* dock)> make_piano_area;
  // The contents of the singer, history, chat and material docks, owned by |dock|.
  std::function<QWidget*(QDockWidget* dock)> make_singer_list;
  std::function<QWidget*(QDockWidget* dock)> make_undo_list;
  std::function<QWidget*(QDockWidget* dock)> make_chat;
  std::function<QWidget*(QDockWidget* dock)> make_material;
  // The on-screen keyboard window, hidden, owned by |parent|, reporting to |events|.
  std::function<QWidget*(QWidget* parent, const KeyboardEvents& events)> make_keyboard;
  // The background-task button, owned by |parent|.
  std::function<QWidget*(QWidget* parent)> make_task_button;
  // Shows the manual tempo measuring dialog without blocking.
  std::function<void(QWidget* parent)> open_manual_speed_dialog;
  // The onboarding guides and what they point at.
  GuideOverlays guides;
  GuideTargets guide_targets;
  // The plug-in bridge check, run on |window|.
  std::function<void(QWidget* window)> check_plugin_bridge;
  // The last step of the exit before the services go: the inline lyric editor lets go of
  // its line edit.
  std::function<void()> release_lyric_editor;
  // The very last step: the shell's exit sequence (it also clears the run marker, so that the
  // next start does not take this run for a killed one) ends the event loop with 0.
  std::function<void()> end_program;
  // Hands a cloud task to the background-task button made by make_task_button.
  std::function<void(QWidget* task_button, const std::shared_ptr<TaskModel>& task)> add_task;
};

}  // namespace cantiva
