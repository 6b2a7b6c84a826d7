#pragma once

#include <QObject>
#include <QPointF>

namespace cantiva {

// What the piano roll needs of the editor's clipboard: which editor has the focus (the roll
// reports its own, and leaves its edit state when another editor takes it) and pasting at the
// playhead. The clipboard installs itself here; tests install a recording stand-in with
// ScopedInstanceOverride.
class PianoClipboardLink : public QObject {
  Q_OBJECT

 public:
  enum FocusType : int { kFocusNone = 0, kFocusTrack = 1, kFocusPiano = 3 };

  static PianoClipboardLink* instance();

  int focus_type() const { return focus_type_; }
  // Stores the focus and reports a change.
  virtual void set_focus_type(int focus);
  // Pastes the clipboard's content at the playhead of the focused editor.
  virtual void Paste() {}

 signals:
  void FocusChanged(int focus);

 private:
  int focus_type_ = kFocusNone;
};

}  // namespace cantiva
