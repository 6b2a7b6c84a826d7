/*
 * Lays out twelve push buttons in a row, one per semitone from C to B, and turns pressing and
 * releasing them into NoteOn and NoteOff with the key's pitch. A key's name serves as its label
 * and also decides its object name, black or white. Hiding the window is reported through
 * KeyboardHide, so its owner needs to watch only that signal.
 */
#include "view/guide/guide_keyboard.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QPushButton>
#include <array>

#include "view/common/theme/theme.h"

namespace cantiva {

namespace {

constexpr std::array<const char*, GuideKeyboard::kKeyCount> kKeyNames = {
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// A one-letter name has its terminating null at index 1, so the read stays in bounds: "C" gives
// false and "C#" gives true.
bool IsBlackKey(int key) { return kKeyNames[key][1] == '#'; }

}  // namespace

GuideKeyboard::GuideKeyboard(QWidget* parent) : QDialog(parent) {
  setObjectName("GuideKeyboard");
  setWindowTitle(tr("虚拟键盘"));
  setStyleSheet(theme::StyleSheet("guide_keyboard"));
  auto* layout = new QHBoxLayout(this);
  for (int key = 0; key < kKeyCount; ++key) {
    auto* button = new QPushButton(QString::fromUtf8(kKeyNames[key]), this);
    button->setObjectName(IsBlackKey(key) ? "black_key_" : "white_key_");
    button->setProperty("pitch", kFirstPitch + key);
    // A copy for the lambdas to capture by value, since the loop is over when a key is pressed.
    // Key 0 sends 60 and key 11 sends 71.
    const int pitch = kFirstPitch + key;
    connect(button, &QPushButton::pressed, this, [this, pitch] { emit NoteOn(pitch); });
    connect(button, &QPushButton::released, this, [this, pitch] { emit NoteOff(pitch); });
    layout->addWidget(button);
  }
}

void GuideKeyboard::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  emit KeyboardHide();
}

GuideKeyboard* CreateGuideKeyboard(QWidget* parent) { return new GuideKeyboard(parent); }

}  // namespace cantiva
