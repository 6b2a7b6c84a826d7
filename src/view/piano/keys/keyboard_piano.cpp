/*
 * Turns mouse and computer key input into NoteOn and NoteOff signals and keeps the current octave.
 * The mouse holds at most one key, in mouse_white_key_ or mouse_black_key_, while computer keys
 * can hold several, one flag each. mouse_in_use_ and keys_in_use_ make one kind of input ignore
 * the other while it is active. Pitches are worked out from octave_ again at NoteOff, so the
 * octave has to stay put while a note is held. Positions, bindings and pitches come from
 * keyboard_keys.
 */
#include "keyboard_piano.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "models/util/model_log.h"
#include "view/common/theme/keyboard_theme.h"
#include "view/common/theme/theme.h"

namespace cantiva {

using keyboard_keys::KeyColour;
using keyboard_keys::KeyRef;
using keyboard_keys::kNoKey;

KeyboardPiano::KeyboardPiano(QWidget* parent)
    : QDialog(parent),
      black_keys_(keyboard_keys::BlackKeyRects()),
      white_keys_(keyboard_keys::WhiteKeyRects()),
      plus_button_(keyboard_keys::PlusButtonRect()),
      minus_button_(keyboard_keys::MinusButtonRect()),
      octave_bars_(keyboard_keys::OctaveBarRects()),
      octave_zones_(keyboard_keys::OctaveZoneRects()) {
  setObjectName(QStringLiteral("KeyboardPiano"));
  RebuildNoteNames();
  setFixedSize(theme::keyboard::kWindowSize);
  // Without a system frame there is no title bar to drag or close by; InitTitleBar and the window
  // drag in the mouse handlers take its place.
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setStyleSheet(theme::StyleSheet(QStringLiteral("keyboard_piano")));
  InitTitleBar();
}

KeyboardPiano::~KeyboardPiano() {
  DLOG(INFO) << MODEL_LOG_PREFIX(LOG_CAT_CREATE) << "exit key board piano";
}

void KeyboardPiano::InitTitleBar() {
  title_bar_ = new QWidget(this);
  title_bar_->setObjectName(QStringLiteral("keyboard_title_bar"));
  title_bar_->setAttribute(Qt::WA_StyledBackground);
  title_bar_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  title_bar_->setFixedHeight(theme::keyboard::kTitleBarHeight);
  close_button_ = new QPushButton(title_bar_);
  close_button_->setObjectName(QStringLiteral("keyboard_close"));
  connect(close_button_, &QPushButton::clicked, this, &KeyboardPiano::CloseKeyboard);
  title_label_ = new QLabel(tr("屏幕键盘"), title_bar_);
  title_label_->setObjectName(QStringLiteral("keyboard_title"));

  auto* bar_layout = new QHBoxLayout(title_bar_);
  bar_layout->setSpacing(0);
  bar_layout->addWidget(close_button_, 1, Qt::AlignLeft);
  bar_layout->addWidget(title_label_, 1, Qt::AlignLeft | Qt::AlignVCenter);
  bar_layout->setContentsMargins(0, 0, close_button_->width(), 0);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Aligned to the top, the bar leaves the rest of the window free of child widgets, so presses on
  // the keys reach the dialog's own mouse handlers.
  layout->addWidget(title_bar_, 0, Qt::AlignTop);
}

int KeyboardPiano::GetPitchFromWhiteKeyIndex(int index) const {
  return keyboard_keys::PitchOf(KeyColour::kWhite, index, octave_);
}

int KeyboardPiano::GetPitchFromBlackKeyIndex(int index) const {
  return keyboard_keys::PitchOf(KeyColour::kBlack, index, octave_);
}

int KeyboardPiano::PitchOf(const KeyRef& key) const {
  return keyboard_keys::PitchOf(key.colour, key.index, octave_);
}

void KeyboardPiano::CloseKeyboard() { reject(); }

// accept() and reject() both end here, so this one override covers the ways of closing the dialog.
// KeyboardHide goes out only when a visible window has become hidden; a call on a hidden one stays
// silent.
void KeyboardPiano::done(int result) {
  // Has to be read before QDialog::done, which hides the window.
  const bool was_showing = isVisible();
  QDialog::done(result);
  if (was_showing && !isVisible()) emit KeyboardHide();
}

void KeyboardPiano::RebuildNoteNames() {
  const QList<QString> names = keyboard_keys::NoteNames(octave_);
  // NoteNames has to return at least as many names as note_names_ has places.
  for (int i = 0; i < static_cast<int>(note_names_.size()); ++i) note_names_[i] = names[i];
}

// Looks at keys held on the computer keyboard; a key held by the mouse is not counted.
bool KeyboardPiano::AnyKeyFlagSet() const {
  auto any = [](const auto& flags) {
    return std::find(flags.begin(), flags.end(), true) != flags.end();
  };
  return any(white_key_flags_) || any(black_key_flags_);
}

// Does no range check: the key has to come from a successful KeyOfEvent, whose table holds valid
// indices only.
bool& KeyboardPiano::FlagOf(const KeyRef& key) {
  return key.colour == KeyColour::kWhite ? white_key_flags_[key.index]
                                         : black_key_flags_[key.index];
}

// Tries black keys, white keys, octave buttons and octave zones in turn; a press that hits none of
// them starts a window drag.
void KeyboardPiano::mousePressEvent(QMouseEvent* event) {
  mouse_in_use_ = true;
  if (keys_in_use_) return;
  const QPoint at = event->position().toPoint();
  // Black keys lie over the white ones and have to be tested first: the point (145, 100) is inside
  // black key 1 and white key 1. The loop bounds leave out the edge keys, which do not sound.
  for (int index = 1; index < keyboard_keys::kBlackKeyCount - 1; ++index) {
    if (!black_keys_[index].contains(at)) continue;
    mouse_black_key_ = index;
    MODEL_LOG(INFO, LOG_CAT_CREATE) << "Black press index " << index << ", current oc " << octave_;
    emit NoteOn(GetPitchFromBlackKeyIndex(index));
    update();
    return;
  }
  for (int index = 1; index < keyboard_keys::kWhiteKeyCount - 1; ++index) {
    if (!white_keys_[index].contains(at)) continue;
    mouse_white_key_ = index;
    emit NoteOn(GetPitchFromWhiteKeyIndex(index));
    update();
    return;
  }
  if (plus_button_.contains(at)) {
    if (PressOctaveButton(1, &plus_lit_)) update();
    return;
  }
  if (minus_button_.contains(at)) {
    if (PressOctaveButton(-1, &minus_lit_)) update();
    return;
  }
  for (int m = 0; m < octave_zones_.size(); ++m) {
    if (!octave_zones_[m].contains(at)) continue;
    // The zones run from the lowest octave up, so the third one, m = 2, selects octave 3.
    octave_ = keyboard_keys::kLowestOctave + m;
    update();
    return;
  }
  window_drag_ = true;
  // In window coordinates; mouseMoveEvent measures the drag from here.
  drag_origin_ = at;
}

// Lights the button even when the octave is already at its limit, and returns whether the octave
// changed.
bool KeyboardPiano::PressOctaveButton(int step, bool* lit) {
  *lit = true;
  const int next = octave_ + step;
  if (next < keyboard_keys::kLowestOctave || next > keyboard_keys::kHighestOctave) return false;
  octave_ = next;
  return true;
}

// Moves the mouse's single note to another key. From white key 4 to black key 3 at octave 3 it
// sends NoteOff(60), then NoteOn(61).
void KeyboardPiano::SlideMouseKeyTo(KeyColour colour, int index) {
  const bool black = colour == KeyColour::kBlack;
  // Moves within the same key come in a stream; without this return each would strike the note
  // again.
  if ((black ? mouse_black_key_ : mouse_white_key_) == index) return;
  // The old note ends before the new one starts and before the two indices are overwritten, as
  // they are needed for its pitch.
  if (mouse_white_key_ != kNoKey) emit NoteOff(GetPitchFromWhiteKeyIndex(mouse_white_key_));
  if (mouse_black_key_ != kNoKey) emit NoteOff(GetPitchFromBlackKeyIndex(mouse_black_key_));
  emit NoteOn(keyboard_keys::PitchOf(colour, index, octave_));
  mouse_black_key_ = black ? index : kNoKey;
  mouse_white_key_ = black ? kNoKey : index;
  if (black) MODEL_LOG(INFO, LOG_CAT_CREATE) << "Black press index " << index;
  update();
}

void KeyboardPiano::mouseMoveEvent(QMouseEvent* event) {
  if (keys_in_use_) return;
  const QPoint at = event->position().toPoint();
  // Unlike a press, a slide takes in the edge keys: reaching one ends the held note and reports
  // kNoPitch.
  for (int index = 0; index < black_keys_.size(); ++index) {
    if (black_keys_[index].contains(at)) {
      SlideMouseKeyTo(KeyColour::kBlack, index);
      return;
    }
  }
  for (int index = 0; index < white_keys_.size(); ++index) {
    if (white_keys_[index].contains(at)) {
      SlideMouseKeyTo(KeyColour::kWhite, index);
      return;
    }
  }
  if (window_drag_) {
    // The position is relative to the window, which moves along, so the origin stays valid.
    // Pressed at (300, 10) and now at (305, 12), the window shifts by (5, 2) and the pointer is
    // over (300, 10) again.
    move(pos() + at - drag_origin_);
    update();
  }
}

void KeyboardPiano::mouseReleaseEvent(QMouseEvent*) {
  // The pitch is computed anew from octave_. Z and X are ignored while mouse_in_use_ is set, so
  // they cannot make it differ from the one that was started.
  if (mouse_white_key_ != kNoKey) emit NoteOff(GetPitchFromWhiteKeyIndex(mouse_white_key_));
  if (mouse_black_key_ != kNoKey) emit NoteOff(GetPitchFromBlackKeyIndex(mouse_black_key_));
  mouse_white_key_ = kNoKey;
  mouse_black_key_ = kNoKey;
  plus_lit_ = false;
  minus_lit_ = false;
  window_drag_ = false;
  mouse_in_use_ = false;
  update();
}

void KeyboardPiano::ShiftOctaveByKey(int step, bool* lit) {
  // A shift while a key is held would break its release: white key 1 started at octave 3 as 55
  // would be ended at octave 4 as 67, and 55 would go on sounding.
  if (AnyKeyFlagSet()) return;
  const int next = octave_ + step;
  if (next >= keyboard_keys::kLowestOctave && next <= keyboard_keys::kHighestOctave) {
    // The button lights up only when the octave really changes, unlike a click on it.
    octave_ = next;
    *lit = true;
  }
  update();
}

void KeyboardPiano::keyPressEvent(QKeyEvent* event) {
  keys_in_use_ = true;
  // Holding a key down makes the system repeat the press; a repeat must not strike the note again.
  if (event->isAutoRepeat() || mouse_in_use_) return;
  KeyRef key;
  if (keyboard_keys::KeyOfEvent(*event, &key)) {
    bool& flag = FlagOf(key);
    // Two computer keys can lead to the same piano key, so it may already be held by the other
    // one.
    if (flag) return;
    flag = true;
    emit NoteOn(PitchOf(key));
    update();
  } else if (event->key() == Qt::Key_X) {
    ShiftOctaveByKey(1, &plus_lit_);
  } else if (event->key() == Qt::Key_Z) {
    ShiftOctaveByKey(-1, &minus_lit_);
  } else {
    update();
  }
}

void KeyboardPiano::keyReleaseEvent(QKeyEvent* event) {
  // Auto-repeat sends releases too; acting on them would cut off a note whose key is still down.
  if (event->isAutoRepeat()) return;
  KeyRef key;
  if (keyboard_keys::KeyOfEvent(*event, &key)) {
    FlagOf(key) = false;
    emit NoteOff(PitchOf(key));
  } else if (event->key() == Qt::Key_X) {
    plus_lit_ = false;
  } else if (event->key() == Qt::Key_Z) {
    minus_lit_ = false;
  }
  keys_in_use_ = false;
  update();
}

}  // namespace cantiva
