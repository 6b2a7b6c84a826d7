/*
 * Dims the window and leads through two dialogs: next on the announcement opens the tools card,
 * while skip, or closing that card, ends the sequence. The dialogs merely emit signals, and the
 * handlers here close both them and the overlay.
 */
#include "view/guide/function_guide_widget.h"

#include <QPainter>

#include "view/common/theme/guide_theme.h"
#include "view/guide/function_figure_guide_dialog.h"
#include "view/guide/function_guide_dialog.h"
#include "view/guide/guide_overlay.h"

namespace cantiva {

FunctionGuideWidget::FunctionGuideWidget(QWidget* parent) : QWidget(parent) {}

void FunctionGuideWidget::StartFunctionDialog() {
  show();
  // Not moved: the dialog opens centred over the window.
  auto* announcement = new FunctionGuideDialog(this);
  // The announcement is closed before the tools card is made, so the two are not shown together.
  connect(announcement, &FunctionGuideDialog::SlNextGuide, this, [this, announcement] {
    announcement->close();
    StartFunctionImageDialog();
  });
  connect(announcement, &FunctionGuideDialog::SlCloseGuide, this, [this, announcement] {
    announcement->close();
    close();
  });
  announcement->show();
  update();
}

// Does not show the overlay itself. A caller that starts here, not at StartFunctionDialog(), must
// show it to get the dimmed background.
void FunctionGuideWidget::StartFunctionImageDialog() {
  auto* tools = new FunctionFigureGuideDialog(this);
  connect(tools, &FunctionFigureGuideDialog::SlCloseGuide, this, [this, tools] {
    tools->close();
    close();
  });
  tools->show();
}

void FunctionGuideWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  guide::PaintDim(painter, size(), guide_theme::kFunctionGuideDim);
}

}  // namespace cantiva
