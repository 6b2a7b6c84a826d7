/*
 * Paints one bubble of a step-by-step tour, buttons included, as plain shapes and text. paintEvent
 * draws the arrow and the card, then picks one of three bodies by step number: the final one, the
 * one with the replay hint, or the ordinary one with skip and next. Texts, direction and step are
 * read from StepBubble, and the shapes come from the shared guide painting functions.
 */
#include "view/guide/guide_dialog.h"

#include <QPainter>

#include "view/common/theme/guide_theme.h"

namespace cantiva {

namespace {

constexpr QRect kFinalTitleRect{20, 30, 310, 80};
// Text drawn at a point stands on it as its baseline and stays on one line, so y = 110 is the foot
// of the content, not its top.
constexpr QPoint kFinalContentPoint{20, 110};
constexpr QPoint kReplayHintPoint{20, 150};
constexpr char kStartText[] = "开始创作";
constexpr char kReplayHint[] = "可点击菜单中「功能介绍」反复观看";

}  // namespace

GuideDialog::GuideDialog(const QString& title, const QString& content, Direction direction,
                         QWidget* parent, int step)
    : StepBubble(title, content, direction, parent, step) {}

void GuideDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  guide::PrepareGuidePainter(painter);
  // A direction outside the four sides gives no arrow, and the bubble is then a bare card.
  if (const auto arrow = guide::BubbleArrow(direction())) {
    guide::PaintArrow(painter, *arrow, guide_theme::kCard);
  }
  guide::PaintCard(painter, guide::kBubbleCard, guide_theme::kCard);
  const QString start_text = QString::fromUtf8(kStartText);
  if (step() == kFinalStep) {
    // The last title holds a line break, so it wraps in a taller box above a one-line content.
    painter.setPen(Qt::black);
    painter.setFont(guide::GuideFont(guide_theme::kTitleFont, true));
    painter.drawText(kFinalTitleRect, Qt::TextWordWrap, title());
    painter.setFont(guide::GuideFont(guide_theme::kContentFont));
    painter.setOpacity(guide_theme::kTextOpacity);
    painter.drawText(kFinalContentPoint, content());
    guide::PaintAccentButton(painter, guide::kNextRect, start_text, guide_theme::kButtonFont);
    return;
  }
  guide::PaintTitleAndContent(painter, title(), content());
  // PaintTitleAndContent leaves the text opacity set on the painter, so the hint below is drawn
  // with it too.
  if (step() == kReplayHintStep) {
    painter.setPen(guide_theme::kAccent);
    painter.setFont(guide::GuideFont(guide_theme::kHintFont));
    painter.drawText(kReplayHintPoint, QString::fromUtf8(kReplayHint));
    guide::PaintAccentButton(painter, guide::kNextRect, start_text, guide_theme::kButtonFont);
    return;
  }
  guide::PaintSkipAndNext(painter);
}

}  // namespace cantiva
