/*
 * Holds the geometry, the computer key bindings and the pitch offsets of the on-screen keyboard as
 * constant tables. The rectangle functions return keys in index order, and the same index leads
 * into the offset tables, so the position, the binding and the pitch of a key have to agree on it.
 * KeyOfEvent turns a key event into a colour and index, and PitchOf turns these and an octave into
 * a pitch.
 */
#include "keyboard_keys.h"

#include <QKeyEvent>
#include <array>

namespace cantiva::keyboard_keys {

namespace {

constexpr int kKeyTop = 80;
constexpr int kWhiteLeft = 60;
// One more than the key width, leaving a one pixel gap: key 1 starts at 106 and key 2 at 152.
constexpr int kWhiteStep = 46;
constexpr QSize kWhiteSize{45, 90};
constexpr QSize kBlackSize{25, 50};
// Steps of 46 follow the white keys; the steps of 92 skip the places where two white keys have no
// black one between them.
constexpr std::array<int, kBlackKeyCount> kBlackLefts{94, 140, 186, 278, 324, 416, 462, 508, 600};
constexpr QRect kMinusButton{160, 220, 50, 50};
constexpr QRect kPlusButton{220, 220, 50, 50};
constexpr int kOctaveLeft = 196;
constexpr int kOctaveStep = 82;
constexpr int kOctaveWidth = 72;
constexpr int kBarTop = 300;
constexpr int kBarHeight = 5;
// The clickable zone reaches 10 pixels above and below the thin bar, which runs from 300 to 304.
constexpr int kZoneTop = 290;
constexpr int kZoneHeight = 25;

// Semitones above C of octave 0 at octave 0, by index; edge keys carry none.
constexpr std::array<int, kWhiteKeyCount> kWhiteOffsets{kNoPitch, 19, 21, 23, 24, 26,      28,
                                                        29,       31, 33, 35, 36, kNoPitch};
// Each value falls between two white offsets: 20 between 19 and 21, 25 between 24 and 26.
constexpr std::array<int, kBlackKeyCount> kBlackOffsets{kNoPitch, 20, 22, 25,      27,
                                                        30,       32, 34, kNoPitch};

struct KeyBinding {
  int qt_key;
  KeyRef key;
};

// The character's code point, used as a key code so that it fits into the table.
constexpr int kFullWidthSemicolon = 0xFF1B;

// Several codes may lead to one piano key, as with the semicolon and the colon on white key 10, so
// Shift does not silence it. Z and X stay free: the window uses them for the octave and asks this
// table first.
constexpr std::array<KeyBinding, 21> kBindings{{
    {Qt::Key_A, {KeyColour::kWhite, 1}},           {Qt::Key_S, {KeyColour::kWhite, 2}},
    {Qt::Key_D, {KeyColour::kWhite, 3}},           {Qt::Key_F, {KeyColour::kWhite, 4}},
    {Qt::Key_G, {KeyColour::kWhite, 5}},           {Qt::Key_H, {KeyColour::kWhite, 6}},
    {Qt::Key_J, {KeyColour::kWhite, 7}},           {Qt::Key_K, {KeyColour::kWhite, 8}},
    {Qt::Key_L, {KeyColour::kWhite, 9}},           {Qt::Key_Semicolon, {KeyColour::kWhite, 10}},
    {Qt::Key_Colon, {KeyColour::kWhite, 10}},      {kFullWidthSemicolon, {KeyColour::kWhite, 10}},
    {Qt::Key_Apostrophe, {KeyColour::kWhite, 11}}, {Qt::Key_QuoteDbl, {KeyColour::kWhite, 11}},
    {Qt::Key_W, {KeyColour::kBlack, 1}},           {Qt::Key_E, {KeyColour::kBlack, 2}},
    {Qt::Key_T, {KeyColour::kBlack, 3}},           {Qt::Key_Y, {KeyColour::kBlack, 4}},
    {Qt::Key_I, {KeyColour::kBlack, 5}},           {Qt::Key_O, {KeyColour::kBlack, 6}},
    {Qt::Key_P, {KeyColour::kBlack, 7}},
}};

// Rectangle m stands for octave kLowestOctave + m.
QList<QRect> OctaveRects(int top, int height) {
  QList<QRect> rects;
  for (int m = 0; m < kOctaveCount; ++m) {
    rects.append(QRect(kOctaveLeft + kOctaveStep * m, top, kOctaveWidth, height));
  }
  return rects;
}

}  // namespace

QList<QRect> WhiteKeyRects() {
  QList<QRect> rects;
  for (int k = 0; k < kWhiteKeyCount; ++k) {
    rects.append(QRect(QPoint(kWhiteLeft + kWhiteStep * k, kKeyTop), kWhiteSize));
  }
  return rects;
}

QList<QRect> BlackKeyRects() {
  QList<QRect> rects;
  for (int left : kBlackLefts) rects.append(QRect(QPoint(left, kKeyTop), kBlackSize));
  return rects;
}

QRect MinusButtonRect() { return kMinusButton; }
QRect PlusButtonRect() { return kPlusButton; }
QList<QRect> OctaveBarRects() { return OctaveRects(kBarTop, kBarHeight); }
QList<QRect> OctaveZoneRects() { return OctaveRects(kZoneTop, kZoneHeight); }

// Whether a key has a pitch does not depend on the octave, so any octave would do here.
bool IsPlayable(KeyColour colour, int index) {
  return PitchOf(colour, index, kStartOctave) != kNoPitch;
}

// White key 4 at octave 3 gives 12 × 3 + 24 = 60. Over octaves 1 to 4 the playable keys run from
// 31 to 84.
int PitchOf(KeyColour colour, int index, int octave) {
  const bool white = colour == KeyColour::kWhite;
  const int count = white ? kWhiteKeyCount : kBlackKeyCount;
  if (index < 0 || index >= count) return kNoPitch;
  const int offset = white ? kWhiteOffsets[index] : kBlackOffsets[index];
  // Without this test an edge key at octave 3 would give 36 - 1 = 35, which looks like a real
  // pitch.
  if (offset == kNoPitch) return kNoPitch;
  return kSemitonesPerOctave * octave + offset;
}

// Writes |key| only when it returns true. The full-width semicolon is told by the typed text,
// whatever key code comes with it.
bool KeyOfEvent(const QKeyEvent& event, KeyRef* key) {
  const int qt_key = event.text() == QStringLiteral("\uFF1B") ? kFullWidthSemicolon : event.key();
  for (const KeyBinding& binding : kBindings) {
    if (binding.qt_key == qt_key) {
      *key = binding.key;
      return true;
    }
  }
  return false;
}

// Octave 3 gives G3, C4 and C5, in line with pitches 55, 60 and 72 of keys 1, 4 and 11.
QList<QString> NoteNames(int octave) {
  return {QStringLiteral("G%1").arg(octave), QStringLiteral("C%1").arg(octave + 1),
          QStringLiteral("C%1").arg(octave + 2)};
}

}  // namespace cantiva::keyboard_keys
