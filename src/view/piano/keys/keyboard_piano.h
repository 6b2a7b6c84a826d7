#pragma once

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>

#include "keyboard_keys.h"

class QLabel;
class QPainter;
class QPushButton;

namespace cantiva {

// A small frameless window of piano keys that plays 18 of them (G of the current octave up to
// C two octaves higher) from the mouse or the computer keyboard. It reports every key going
// down as NoteOn(pitch) and every key going up as NoteOff(pitch), as MIDI note numbers; it
// neither sounds nor records anything itself. A drag onto a dimmed edge key reports
// keyboard_keys::kNoPitch.
//
// The owner shows and hides it and may pass its own key events to keyPressEvent and
// keyReleaseEvent while it shows; every key, Escape included, plays or repaints, so the owner's
// keys never close it. When the window closes itself (its close button, the window system's
// close, reject or accept) it reports KeyboardHide, once; the owner's own hide() reports
// nothing. User-interface thread only.
class KeyboardPiano : public QDialog {
  Q_OBJECT

 public:
  explicit KeyboardPiano(QWidget* parent);
  ~KeyboardPiano() override;

  // 12 × octave + the key's offset for indexes 1 to 11 (white) or 1 to 7 (black), else -1.
  int GetPitchFromWhiteKeyIndex(int index) const;
  int GetPitchFromBlackKeyIndex(int index) const;

  int octave() const { return octave_; }
  const std::array<QString, 3>& note_names() const { return note_names_; }

  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // Every way the dialog closes itself ends here: hides the window, then reports KeyboardHide
  // when it was showing.
  void done(int result) override;

 public slots:
  // Hides the window, then reports KeyboardHide.
  void CloseKeyboard();

 signals:
  void KeyboardHide();
  void NoteOn(int pitch);
  void NoteOff(int pitch);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void InitTitleBar();
  void RebuildNoteNames();
  bool AnyKeyFlagSet() const;
  bool& FlagOf(const keyboard_keys::KeyRef& key);
  int PitchOf(const keyboard_keys::KeyRef& key) const;
  // Moves the mouse's sounding key to |key| (index may be an edge key) when it is not there yet.
  void SlideMouseKeyTo(keyboard_keys::KeyColour colour, int index);
  bool PressOctaveButton(int step, bool* lit);
  void ShiftOctaveByKey(int step, bool* lit);

  void PaintKeys(QPainter& painter);
  void PaintLabels(QPainter& painter);
  void PaintOctaveControls(QPainter& painter);

  QWidget* title_bar_ = nullptr;
  QPushButton* close_button_ = nullptr;
  QLabel* title_label_ = nullptr;
  int octave_ = keyboard_keys::kStartOctave;
  std::array<QString, 3> note_names_;
  QList<QRect> black_keys_;
  QList<QRect> white_keys_;
  QRect plus_button_;
  QRect minus_button_;
  int mouse_black_key_ = keyboard_keys::kNoKey;
  int mouse_white_key_ = keyboard_keys::kNoKey;
  std::array<bool, keyboard_keys::kWhiteKeyCount> white_key_flags_{};
  std::array<bool, keyboard_keys::kBlackKeyCount> black_key_flags_{};
  bool plus_lit_ = false;
  bool minus_lit_ = false;
  QList<QRect> octave_bars_;
  QList<QRect> octave_zones_;
  bool window_drag_ = false;
  QPoint drag_origin_;
  bool keys_in_use_ = false;
  bool mouse_in_use_ = false;
};

}  // namespace cantiva
