#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace cantiva {

// The one place where the top tool bar gets what other parts of the editor build: the master
// volume widget with its level meter, the manual tempo measuring dialog, the audio export
// dialog and the MIDI export dialog and writer.
//
// A test installs its own entries through ScopedInstanceOverride<TopBarParts>.
class TopBarParts {
 public:
  using ChosenMidiTarget = std::function<void(const QString& name, const QString& folder)>;

  static TopBarParts* instance();

  // The editor's own parts.
  TopBarParts();

  // The master volume widget (master mode, no track), owned by |parent|.
  std::function<QWidget*(QWidget* parent)> make_master_volume;
  // Feeds the master level (left, right) to the widget made above.
  std::function<void(QWidget* master_volume, float left, float right)> show_master_level;
  // Shows the manual tempo measuring dialog without blocking; it deletes itself when closed.
  std::function<void(QWidget* parent)> open_manual_speed_dialog;
  // Opens the audio export dialog window-modally without blocking; the dialog runs the export
  // and deletes itself when closed.
  std::function<void(QWidget* parent)> open_export_audio_dialog;
  // Runs the MIDI export dialog modally; a confirmed name and folder go to |chosen|.
  std::function<void(const ChosenMidiTarget& chosen)> run_export_midi_dialog;
  // Some singing pattern on a singing track holds a note.
  std::function<bool()> has_note_info;
  // Writes the singing patterns as a MIDI file; false on failure.
  std::function<bool(const QString& path)> export_midi;
};

}  // namespace cantiva
