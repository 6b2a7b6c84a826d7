/*
 * Runs a two-step guide about the mark lane over a dimmed window. StartMarkGuide1 shows the
 * overlay, asks through TrackModuleService for the control area to be opened, and puts a bubble
 * under the button. Its next signal leads to StartMarkGuide2, which has an example mark inserted
 * and shows the last bubble; skipping closes the overlay at once. Both steps place their bubble
 * from current_rect_, so the first must run before the second.
 */
#include "view/guide/mark_guide_widget.h"

#include <QPainter>

#include "models/module/track_module_service.h"
#include "view/common/theme/guide_theme.h"
#include "view/guide/guide_overlay.h"
#include "view/guide/guide_painting.h"
#include "view/guide/mark_guide_dialog.h"

namespace cantiva {

namespace {

// The first bubble hangs just below the button; the second stands lower and to the right,
// over the lane where the example mark appears.
constexpr QPoint kFirstShift{0, 6};
constexpr QPoint kSecondShift{45, 41};

}  // namespace

MarkGuideWidget::MarkGuideWidget(QWidget* parent) : QWidget(parent) {}

// Puts the arrow's tip 10 pixels right of the button's left edge. For a button at (300,40) of 80 x
// 30 and an origin of (0,0), left is 300 and bottom 69, so the first bubble stands at (300 - 116,
// 69 + 6) = (184,75) with its tip at (310,75).
QPoint MarkGuideWidget::BubblePosition(const QPoint& shift) const {
  return guide::ScreenOrigin(this) +
         QPoint(current_rect_.left() - guide::kBubbleThird, current_rect_.bottom()) + shift;
}

void MarkGuideWidget::StartMarkGuide1(const QRect& button_rect) {
  show();
  emit TrackModuleService::instance()->SnForceOpenControlArea();
  current_rect_ = button_rect;
  auto* bubble = new MarkGuideDialog(this, false);
  bubble->move(BubblePosition(kFirstShift));
  bubble->SetDialogText(tr("新增【标记轨道】"), tr("- 点击【轨道设置】按钮"));
  connect(bubble, &MarkGuideDialog::SlNextGuide, this, [this, bubble] {
    bubble->close();
    StartMarkGuide2();
  });
  connect(bubble, &MarkGuideDialog::SlCloseGuide, this, [this, bubble] {
    bubble->close();
    close();
  });
  bubble->show();
  update();
}

void MarkGuideWidget::StartMarkGuide2() {
  emit TrackModuleService::instance()->SnInsertExampleMark();
  auto* bubble = new MarkGuideDialog(this, true);
  bubble->move(BubblePosition(kSecondShift));
  bubble->SetDialogText(tr("添加标记"), tr("- 在标记轨上双击添加"));
  // The last bubble paints no skip button, so only the next signal is handled, and it ends the
  // guide.
  connect(bubble, &MarkGuideDialog::SlNextGuide, this, [this, bubble] {
    bubble->close();
    close();
  });
  bubble->show();
}

void MarkGuideWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  guide::PaintDim(painter, size(), guide_theme::kMarkGuideDim);
}

}  // namespace cantiva
