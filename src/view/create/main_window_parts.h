#pragma once

#include <QString>
#include <functional>
#include <memory>

class QDockWidget;
class QWidget;

namespace cantiva {

class AudioPattern;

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

// The one place where the editor window gets what other parts of the editor build: the track
// page, the piano-roll page, the dock contents, the on-screen keyboard, the background-task
// button, the tempo measuring dialog and the hooks of the guides, the plug-in bridge check and
// the cloud vocal tools. Each maker returns its widget ready (InitView and InitData called).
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
  // The first-run guides (on a first start without stored geometry), the beginner guide and
  // the plug-in bridge check, run on |window|.
  std::function<void(QWidget* window)> start_first_run_guides;
  std::function<void(QWidget* window)> start_beginner_guide;
  std::function<void(QWidget* window)> check_plugin_bridge;
  // The cloud vocal tools: vocal to MIDI for an audio file (and its pattern, may be empty),
  // vocal and accompaniment separation; empty paths let the user choose the file.
  std::function<void(QWidget* window, const QString& path,
                     const std::shared_ptr<AudioPattern>& pattern)>
      dry_to_midi;
  std::function<void(QWidget* window, const QString& path, const QString& name)> wave_split;
};

}  // namespace cantiva
