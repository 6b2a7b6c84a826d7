#pragma once

#include <QColor>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

namespace cantiva::guide {

// The three corners of a bubble's arrow: base, tip, base.
using ArrowPoints = std::array<QPoint, 3>;

// The fixed size of the guide bubbles that step through a tour, and their buttons.
inline constexpr QSize kBubbleSize{350, 200};
inline constexpr QRect kBubbleCard{10, 10, 330, 180};
inline constexpr QRect kSkipRect{150, 140, 80, 30};
inline constexpr QRect kNextRect{230, 140, 80, 30};
// A third of the bubble's width: the top arrow's tip stands this far (plus its half width)
// from the bubble's left edge, which the guides use to place a bubble under its target.
inline constexpr int kBubbleThird = kBubbleSize.width() / 3;

// The sides a bubble's arrow can stand on; the values are shared by every bubble kind.
enum ArrowSide { kArrowRight = 0, kArrowDown = 1, kArrowLeft = 2, kArrowUp = 3 };

// The arrow of a 350 x 200 bubble on that side; none for another value.
std::optional<ArrowPoints> BubbleArrow(int side);

// Makes |widget| a frameless, stay-on-top, see-through guide bubble.
void ApplyBubbleLook(QWidget* widget);

// The application's font family at |pixel_size|, bold when asked.
QFont GuideFont(int pixel_size, bool bold = false);

// The press position rounded to whole pixels, as every bubble tests it.
QPoint PressPoint(const QMouseEvent* event);

// Sets up |painter| for the guide cards: antialiased.
void PrepareGuidePainter(QPainter& painter);

void PaintArrow(QPainter& painter, const ArrowPoints& arrow, const QColor& colour);
void PaintCard(QPainter& painter, const QRect& card, const QColor& colour);

// The title on one line at (20,50) and the content wrapped under it, as most bubbles show
// them; leaves the painter at the content's opacity.
void PaintTitleAndContent(QPainter& painter, const QString& title, const QString& content);

// The red button with its white text.
void PaintAccentButton(QPainter& painter, const QRect& rect, const QString& text, int font_size);

// The invisible-edged skip button and the red next button of a tour bubble.
void PaintSkipAndNext(QPainter& painter);

}  // namespace cantiva::guide
