#include "keyboard_entries.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "view/piano/keys/keyboard_piano.h"

namespace cantiva::gallery {

namespace {

// On white key "S" (index 2) and black key "T" (index 3).
constexpr QPoint kMouseKey{290, 100};

void SendKey(KeyboardPiano& keyboard, QEvent::Type type, int key) {
  QKeyEvent event(type, key, Qt::NoModifier);
  QCoreApplication::sendEvent(&keyboard, &event);
}

std::unique_ptr<QWidget> HeldKeys() {
  auto keyboard = std::make_unique<KeyboardPiano>(nullptr);
  SendKey(*keyboard, QEvent::KeyPress, Qt::Key_S);
  // A released modifier ends the keys' hold on the mouse while "S" stays down.
  SendKey(*keyboard, QEvent::KeyRelease, Qt::Key_Shift);
  QMouseEvent press(QEvent::MouseButtonPress, kMouseKey, keyboard->mapToGlobal(kMouseKey),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(keyboard.get(), &press);
  return keyboard;
}

}  // namespace

std::vector<GalleryEntry> KeyboardEntries() { return {{"keyboard_piano", &HeldKeys}}; }

}  // namespace cantiva::gallery
