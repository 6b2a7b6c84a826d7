#pragma once

#include <QDialog>

namespace cantiva {

// A one-octave keyboard window that the MIDI guide lets the user play while its first tip
// shows. It stands in for the piano roll's on-screen keyboard, with the same three signals;
// the guide reaches it only through CreateGuideKeyboard.
class GuideKeyboard : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kFirstPitch = 60;
  static constexpr int kKeyCount = 12;

  explicit GuideKeyboard(QWidget* parent);

 signals:
  // The keyboard went away: closed by the user, by Escape, or hidden by its owner.
  void KeyboardHide();
  void NoteOn(int pitch);
  void NoteOff(int pitch);

 protected:
  void hideEvent(QHideEvent* event) override;
};

// The keyboard the MIDI guide shows, with |parent| as parent.
GuideKeyboard* CreateGuideKeyboard(QWidget* parent);

}  // namespace cantiva
