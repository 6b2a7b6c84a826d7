/*
 * Paints the bubble of a guide whose steps carry no number. It is created with empty texts, which
 * SetDialogText fills in before the bubble is shown. The flag given at construction chooses
 * between the skip and next pair and a single finishing button.
 */
#include "view/guide/mark_guide_dialog.h"

#include <QPainter>

#include "view/common/theme/guide_theme.h"
#include "view/guide/guide_painting.h"

namespace cantiva {

namespace {

constexpr char kDoneText[] = "完成";

}  // namespace

MarkGuideDialog::MarkGuideDialog(QWidget* parent, bool is_last)
    : UnnumberedBubble(QString(), QString(), parent), is_last_(is_last) {}

void MarkGuideDialog::SetDialogText(const QString& title, const QString& content) {
  SetTexts(title, content);
}

void MarkGuideDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  guide::PrepareGuidePainter(painter);
  // BubbleArrow has a case for kArrowUp, so the optional holds a value and can be read unchecked.
  guide::PaintArrow(painter, *guide::BubbleArrow(guide::kArrowUp), guide_theme::kCard);
  guide::PaintCard(painter, guide::kBubbleCard, guide_theme::kCard);
  guide::PaintTitleAndContent(painter, title(), content());
  if (is_last_) {
    // The button takes the place of next, in kNextRect, so the finishing button stands where the
    // user pressed before.
    guide::PaintAccentButton(painter, guide::kNextRect, QString::fromUtf8(kDoneText),
                             guide_theme::kContentFont);
  } else {
    guide::PaintSkipAndNext(painter);
  }
}

}  // namespace cantiva
