/*
 * Draws the announcement from the title and content its constructor hands to UnnumberedBubble. The
 * card is painted first, since the text and the skip and next controls lie on top of it.
 */
#include "view/guide/function_guide_dialog.h"

#include <QPainter>

#include "view/common/theme/guide_theme.h"
#include "view/guide/guide_painting.h"

namespace cantiva {

FunctionGuideDialog::FunctionGuideDialog(QWidget* parent)
    : UnnumberedBubble(tr("全新UI升级"), tr("· 更清晰的布局\n· 更鲜明的配色\n· 更舒适的体验"),
                       parent) {}

void FunctionGuideDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  guide::PrepareGuidePainter(painter);
  guide::PaintCard(painter, guide::kBubbleCard, guide_theme::kCard);
  guide::PaintTitleAndContent(painter, title(), content());
  guide::PaintSkipAndNext(painter);
}

}  // namespace cantiva
