/*
 * Paints the piano window from the state its event handlers keep: held mouse keys, key flags,
 * octave and lit buttons are read here and left unchanged. One painter passes through keys, labels
 * and octave controls in turn. Later passes cover earlier ones and inherit the pen, brush and
 * opacity left behind, so reordering the calls changes the picture.
 */
#include <QPainter>

#include "keyboard_piano.h"
#include "view/common/theme/keyboard_theme.h"

namespace cantiva {

namespace {

namespace look = theme::keyboard;

// Black-key letters sit at x = 55 + 46 × slot, so W at slot 2 lands on 147 and P at slot 10 on
// 515. Slots 4 and 7 are left out where neighbouring white keys have no black key between them.
constexpr int kLetterBlackBase = 55;
constexpr int kLetterStep = 46;
constexpr std::array<int, 7> kBlackLetterSlots{2, 3, 5, 6, 8, 9, 10};
constexpr int kBlackLetterBaseline = 125;
constexpr int kWhiteLetterLeft = 128;
constexpr int kWhiteLetterBaseline = 190;
// Spots for the three entries of note_names_, each 17 pixels left of the white letter on the same
// key: 111, 249 and 571 belong to letters 0, 3 and 10.
constexpr std::array<QPoint, 3> kNoteNameSpots{QPoint(111, 165), QPoint(249, 165),
                                               QPoint(571, 165)};
constexpr QPoint kOctaveCaption{80, 240};
constexpr QPoint kMinusKeyLabel{170, 260};
constexpr QPoint kMinusSignLabel{170, 240};
constexpr QPoint kPlusKeyLabel{230, 260};
constexpr QPoint kPlusSignLabel{230, 240};

const char* const kBlackLetters[] = {"W", "E", "T", "Y", "I", "O", "P"};
const char* const kWhiteLetters[] = {"A", "S", "D", "F", "G", "H", "J", "K", "L", ";", "'"};

void FillKey(QPainter& painter, const QRect& rect) {
  painter.drawRoundedRect(rect, look::kKeyRadius, look::kKeyRadius);
}

}  // namespace

// The names are rebuilt before PaintLabels reads them, so they are refreshed with each repaint.
void KeyboardPiano::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  RebuildNoteNames();
  PaintKeys(painter);
  PaintLabels(painter);
  PaintOctaveControls(painter);
}

// White keys come first because the black keys overlap them. Keys held by the mouse and keys held
// by the flags are separate state, so each colour group is painted from both sources.
void KeyboardPiano::PaintKeys(QPainter& painter) {
  const QColor held(look::kHeldKey);
  painter.setBrush(QColor(look::kWhiteKey));
  for (const QRect& key : white_keys_) FillKey(painter, key);
  painter.setBrush(held);
  // kNoKey is no list index, so it has to be ruled out before the lookup.
  if (mouse_white_key_ != keyboard_keys::kNoKey) FillKey(painter, white_keys_[mouse_white_key_]);
  for (int index = 0; index < white_keys_.size(); ++index) {
    if (white_key_flags_[index]) FillKey(painter, white_keys_[index]);
  }

  painter.setBrush(QColor(look::kBlackKey));
  // The two edge keys are drawn dimmed; the opacity must return to 1 before the playable keys
  // between them.
  painter.setOpacity(look::kDimmedOpacity);
  FillKey(painter, black_keys_.first());
  FillKey(painter, black_keys_.last());
  painter.setOpacity(1);
  for (int index = 1; index < black_keys_.size() - 1; ++index) FillKey(painter, black_keys_[index]);
  // Held black keys are painted after the dimming, so a held edge key shows at full strength,
  // whereas held white edge keys are dimmed afterwards in PaintLabels.
  painter.setBrush(held);
  if (mouse_black_key_ != keyboard_keys::kNoKey) FillKey(painter, black_keys_[mouse_black_key_]);
  for (int index = 0; index < black_keys_.size(); ++index) {
    if (black_key_flags_[index]) FillKey(painter, black_keys_[index]);
  }
}

// Positions come from the constants above, not from the key rectangles, so a change to the key
// layout needs matching changes there.
void KeyboardPiano::PaintLabels(QPainter& painter) {
  painter.setPen(QColor(look::kLetterPen));
  for (size_t i = 0; i < kBlackLetterSlots.size(); ++i) {
    painter.drawText(kLetterBlackBase + kLetterStep * kBlackLetterSlots[i], kBlackLetterBaseline,
                     QString::fromLatin1(kBlackLetters[i]));
  }
  for (int m = 0; m < static_cast<int>(std::size(kWhiteLetters)); ++m) {
    painter.drawText(kWhiteLetterLeft + kLetterStep * m, kWhiteLetterBaseline,
                     QString::fromLatin1(kWhiteLetters[m]));
  }
  painter.setPen(QColor(look::kNamePen));
  for (size_t i = 0; i < kNoteNameSpots.size(); ++i) {
    painter.drawText(kNoteNameSpots[i], note_names_[i]);
  }
  // Edge keys are dimmed last, over their outline and any held colour.
  painter.setPen(Qt::NoPen);
  painter.setOpacity(look::kDimmedOpacity);
  painter.setBrush(QColor(look::kBlackKey));
  FillKey(painter, white_keys_.first());
  FillKey(painter, white_keys_.last());
  painter.setOpacity(1);
}

void KeyboardPiano::PaintOctaveControls(QPainter& painter) {
  painter.setPen(QColor(look::kLetterPen));
  painter.drawText(kOctaveCaption, tr("八度音程："));
  painter.setPen(QColor(look::kNamePen));
  // The button outline uses whatever pen is current, here the name pen set just before.
  auto button = [&painter](const QRect& rect, bool lit) {
    painter.setBrush(QColor(lit ? look::kHeldKey : look::kButtonIdle));
    painter.drawRoundedRect(rect, look::kButtonRadius, look::kButtonRadius);
  };
  button(minus_button_, minus_lit_);
  button(plus_button_, plus_lit_);
  // The signs and key letters follow the buttons so that the fill does not cover them.
  painter.drawText(kMinusKeyLabel, QStringLiteral("Z"));
  painter.drawText(kMinusSignLabel, QStringLiteral("-"));
  painter.drawText(kPlusKeyLabel, QStringLiteral("X"));
  painter.drawText(kPlusSignLabel, QStringLiteral("+"));
  for (int m = 0; m < octave_bars_.size(); ++m) {
    // Bar 0 stands for kLowestOctave, so an octave two above it highlights bar 2.
    const bool current = m == octave_ - keyboard_keys::kLowestOctave;
    painter.setBrush(QColor(current ? look::kHeldKey : look::kWhiteKey));
    painter.drawRect(octave_bars_[m]);
  }
}

}  // namespace cantiva
