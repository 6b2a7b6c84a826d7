/*
 * Shows a note's tone as one button or, with focus, as a row of five, and turns a click into a
 * tone choice. The constructor lays out the button rectangles once, and both painting and hit
 * testing use them, so what is drawn and what is clicked stay in step. A choice goes into the
 * preview values of the parent SingNoteItem, not into the note; making it permanent is left to
 * whoever ends that preview.
 */
#include "view/piano/roll/tone_edit_item.h"

#include <QPainter>

#include "view/common/theme/piano_theme.h"
#include "view/piano/roll/edit_word_manager.h"
#include "view/piano/roll/sing_note_item.h"

namespace cantiva {

namespace {

constexpr double kButtonRadius = 5;
constexpr double kGlyphHalfWidth = 6;
constexpr double kGlyphHalfHeight = 3;
constexpr double kGlyphPenWidth = 2;
constexpr int kNeutralTone = 5;

}  // namespace

ToneEditItem::ToneEditItem(QGraphicsItem* parent) : QGraphicsItem(parent) {
  setFlag(ItemIsSelectable, true);
  // Button i stands for tone i + 1; with a pitch of 35 and a width of 30, tone 3 covers x = 70 to
  // 100.
  for (int i = 0; i < kToneCount; ++i) {
    button_rects_.append(QRectF(i * kButtonPitch, 0, kButtonWidth, kButtonHeight));
  }
}

void ToneEditItem::set_tone(int tone) {
  tone_ = tone;
  update();
}

void ToneEditItem::set_focus(bool focus) {
  focus_ = focus;
  update();
}

QRectF ToneEditItem::boundingRect() const {
  if (!EditWordManager::instance()->isEditMode()) return {};
  // The last button has no gap behind it, so the row is 4 * 35 + 30 = 170 wide.
  return {0, 0, (kToneCount - 1) * kButtonPitch + kButtonWidth, kButtonHeight};
}

void ToneEditItem::ClickItem(QPointF scene_point) {
  auto* note_item = dynamic_cast<SingNoteItem*>(parentItem());
  if (note_item == nullptr) return;
  const QPointF local(scene_point.x() - note_item->x(), scene_point.y() - note_item->y() - y());
  // A click at x = 40 picks tone 2, while one at x = 32 falls in a gap and changes nothing.
  for (int i = 0; i < button_rects_.size(); ++i) {
    if (!button_rects_[i].contains(local)) continue;
    // Starting a preview copies the note's values into it, so this has to come before the picked
    // tone is stored or the tone would be overwritten.
    note_item->BeginPreview();
    note_item->set_preview_tone(i + 1);
    set_tone(i + 1);
    return;
  }
}

void ToneEditItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  painter->save();
  painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  if (focus_) {
    for (int i = 0; i < kToneCount; ++i)
      DrawButton(*painter, button_rects_[i], i + 1, tone_ == i + 1);
  } else {
    // Without focus the current tone takes the first slot, whatever its number.
    DrawButton(*painter, button_rects_[0], tone_, false);
  }
  painter->restore();
}

void ToneEditItem::DrawButton(QPainter& painter, const QRectF& rect, int tone,
                              bool highlighted) const {
  namespace colours = theme::piano;
  painter.setOpacity(colours::kToneButtonOpacity);
  if (highlighted) {
    painter.setPen(Qt::white);
    painter.setBrush(QColor(255, 255, 255, colours::kToneHighlightAlpha));
  } else {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(colours::kToneButton));
  }
  painter.drawRoundedRect(rect, kButtonRadius, kButtonRadius);
  painter.setOpacity(1.0);
  const QColor glyph = highlighted ? QColor(Qt::white) : QColor(colours::kToneGlyph);
  painter.setPen(QPen(glyph, kGlyphPenWidth));
  painter.setBrush(glyph);
  const QPointF c = rect.center();
  const double w = kGlyphHalfWidth;
  const double h = kGlyphHalfHeight;
  // y grows downwards, so + h is the lower end: tone 2 rises from left to right and tone 4 falls.
  // A value outside 1 to 5 leaves a button without a glyph.
  switch (tone) {
    case 1:
      painter.drawLine(QPointF(c.x() - w, c.y()), QPointF(c.x() + w, c.y()));
      break;
    case 2:
      painter.drawLine(QPointF(c.x() - w, c.y() + h), QPointF(c.x() + w, c.y() - h));
      break;
    case 3:
      painter.drawLine(QPointF(c.x() - w, c.y() - h), QPointF(c.x(), c.y() + h));
      painter.drawLine(QPointF(c.x(), c.y() + h), QPointF(c.x() + w, c.y() - h));
      break;
    case 4:
      painter.drawLine(QPointF(c.x() - w, c.y() - h), QPointF(c.x() + w, c.y() + h));
      break;
    case kNeutralTone: {
      QFont font = painter.font();
      font.setPixelSize(colours::kToneFontPixels);
      painter.setFont(font);
      painter.drawText(rect, Qt::AlignCenter, QStringLiteral("轻声"));
      break;
    }
    default:
      break;
  }
}

}  // namespace cantiva
