/*
 * Provides the look that the guide bubbles share: window flags, fonts, arrow, card, texts and
 * buttons. A bubble's paintEvent prepares the painter, then draws arrow, card, texts and buttons
 * in that order, each on top of the one before. The functions pass pen, brush, font and opacity on
 * through the painter and do not restore them, so the order of calls affects the result. Positions
 * are fixed for a bubble of 350 x 200.
 */
#include "view/guide/guide_painting.h"

#include <QApplication>
#include <QPainterPath>

#include "view/common/theme/guide_theme.h"
#include "view/common/theme/theme.h"

namespace cantiva::guide {

namespace {

constexpr QPoint kTitlePoint{20, 50};
// Ten pixels inside the card on both sides: the card spans x 10 to 340 and this box 20 to 330.
constexpr QRect kContentRect{20, 70, 310, 80};
constexpr char kSkipText[] = "跳过介绍";
constexpr char kNextText[] = "下一个";

}  // namespace

// Each arrow fills the 10-pixel margin around the card, with its base on the card's edge and its
// tip on the bubble's. The top tip at x = 126 is kBubbleThird (350 / 3 = 116) plus the half width
// of 10, so moving it also shifts the bubbles placed by that constant.
std::optional<ArrowPoints> BubbleArrow(int side) {
  switch (side) {
    case kArrowRight:
      return ArrowPoints{QPoint(340, 66), QPoint(350, 76), QPoint(340, 86)};
    case kArrowDown:
      return ArrowPoints{QPoint(116, 190), QPoint(126, 200), QPoint(136, 190)};
    case kArrowLeft:
      return ArrowPoints{QPoint(10, 66), QPoint(0, 76), QPoint(10, 86)};
    case kArrowUp:
      return ArrowPoints{QPoint(116, 10), QPoint(126, 0), QPoint(136, 10)};
    default:
      return std::nullopt;
  }
}

void ApplyBubbleLook(QWidget* widget) {
  widget->setWindowFlags(widget->windowFlags() | Qt::FramelessWindowHint |
                         Qt::WindowStaysOnTopHint);
  // Without this the margin around the rounded card and beside the arrow would show as a filled
  // rectangle.
  widget->setAttribute(Qt::WA_TranslucentBackground);
  widget->setStyleSheet(theme::StyleSheet("guide_bubble"));
}

QFont GuideFont(int pixel_size, bool bold) {
  QFont font = QApplication::font();
  // A size in pixels keeps the text in step with the fixed pixel boxes, whatever the screen's font
  // resolution.
  font.setPixelSize(pixel_size);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  return font;
}

QPoint PressPoint(const QMouseEvent* event) { return event->position().toPoint(); }

void PrepareGuidePainter(QPainter& painter) { painter.setRenderHint(QPainter::Antialiasing); }

void PaintArrow(QPainter& painter, const ArrowPoints& arrow, const QColor& colour) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  QPainterPath path(arrow[0]);
  path.lineTo(arrow[1]);
  path.lineTo(arrow[2]);
  path.closeSubpath();
  painter.drawPath(path);
}

void PaintCard(QPainter& painter, const QRect& card, const QColor& colour) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawRoundedRect(card, guide_theme::kCornerRadius, guide_theme::kCornerRadius);
}

void PaintTitleAndContent(QPainter& painter, const QString& title, const QString& content) {
  painter.setPen(Qt::black);
  painter.setFont(GuideFont(guide_theme::kTitleFont, true));
  painter.drawText(kTitlePoint, title);
  painter.setFont(GuideFont(guide_theme::kContentFont));
  painter.setOpacity(guide_theme::kTextOpacity);
  painter.drawText(kContentRect, Qt::TextWordWrap, content);
}

void PaintAccentButton(QPainter& painter, const QRect& rect, const QString& text, int font_size) {
  painter.setPen(Qt::NoPen);
  // Callers often arrive with the lower text opacity still set, which would let the card show
  // through the button. The text opacity is set again for the label and is left on the painter.
  painter.setOpacity(1.0);
  painter.setBrush(guide_theme::kAccent);
  painter.drawRoundedRect(rect, guide_theme::kCornerRadius, guide_theme::kCornerRadius);
  painter.setFont(GuideFont(font_size));
  painter.setOpacity(guide_theme::kTextOpacity);
  painter.setPen(Qt::white);
  painter.setBrush(Qt::NoBrush);
  painter.drawText(rect, Qt::AlignCenter, text);
}

void PaintSkipAndNext(QPainter& painter) {
  // The skip button is white on the white card: only its text shows.
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(kSkipRect, guide_theme::kCornerRadius, guide_theme::kCornerRadius);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  // No opacity is set here, so after PaintTitleAndContent the skip text is as faint as the
  // content.
  painter.setFont(GuideFont(guide_theme::kButtonFont));
  painter.drawText(kSkipRect, Qt::AlignCenter, QString::fromUtf8(kSkipText));
  PaintAccentButton(painter, kNextRect, QString::fromUtf8(kNextText), guide_theme::kButtonFont);
}

}  // namespace cantiva::guide
