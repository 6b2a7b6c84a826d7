/*
 * Paints a rap guide bubble: arrow, card, texts, step counter and buttons, all chosen from the
 * step and direction held by the base class. Presses are handled in the base class too, so this
 * code decides looks alone.
 */
#include "view/guide/rap_guide_dialog.h"

#include <QPainter>

#include "view/common/theme/guide_theme.h"

namespace cantiva {

namespace {

constexpr QPoint kCounterPoint{30, 160};
constexpr int kArrowHalfWidth = 10;
constexpr int kArrowBaseY = 10;
constexpr char kStartText[] = "开始创作";

}  // namespace

RapGuideDialog::RapGuideDialog(const QString& title, const QString& content, Direction direction,
                               QWidget* parent, int step, int arrow_x)
    : StepBubble(title, content, direction, parent, step), arrow_x_(arrow_x) {}

// A positive arrow_x_ replaces the standard top arrow: 300 gives a base from (300, 10) to (320,
// 10) with its tip at (310, 0).
std::optional<guide::ArrowPoints> RapGuideDialog::Arrow() const {
  if (direction() == ArrowUp && arrow_x_ > 0) {
    return guide::ArrowPoints{QPoint(arrow_x_, kArrowBaseY), QPoint(arrow_x_ + kArrowHalfWidth, 0),
                              QPoint(arrow_x_ + 2 * kArrowHalfWidth, kArrowBaseY)};
  }
  return guide::BubbleArrow(direction());
}

void RapGuideDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  guide::PrepareGuidePainter(painter);
  // No arrow is painted when the optional comes back empty.
  if (const auto arrow = Arrow()) guide::PaintArrow(painter, *arrow, guide_theme::kCard);
  guide::PaintCard(painter, guide::kBubbleCard, guide_theme::kCard);
  guide::PaintTitleAndContent(painter, title(), content());
  painter.setPen(guide_theme::kAccent);
  painter.drawText(kCounterPoint, QString::number(step()) + " / " + QString::number(kStepCount));
  // The start button takes the next button's place, so pressing it still advances, here to step 6.
  if (step() == kStepCount) {
    guide::PaintAccentButton(painter, guide::kNextRect, QString::fromUtf8(kStartText),
                             guide_theme::kContentFont);
  } else {
    guide::PaintSkipAndNext(painter);
  }
}

}  // namespace cantiva
