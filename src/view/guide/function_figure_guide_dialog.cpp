/*
 * Paints a fixed card with picture, text and button by hand, without child widgets. The button
 * exists only as kCloseRect, which paintEvent() draws and mousePressEvent() tests, so the picture
 * and the press area move together.
 */
#include "view/guide/function_figure_guide_dialog.h"

#include <QPainter>

#include "view/common/theme/guide_theme.h"
#include "view/guide/guide_painting.h"
#include "view/guide/guide_picture.h"

namespace cantiva {

namespace {

// The dialog is 10 pixels taller than the card, which leaves a strip free below it. The other
// rectangles are in dialog coordinates and do not follow a change of size.
constexpr QSize kDialogSize{310, 360};
constexpr QRect kCard{0, 0, 310, 350};
constexpr QRect kPictureRect{18, 10, 273, 150};
constexpr QRect kTitleRect{20, 180, 270, 80};
constexpr QRect kEntriesRect{20, 250, 270, 60};
constexpr char kToolPicture[] = ":/img/guide/tool_icon";

}  // namespace

FunctionFigureGuideDialog::FunctionFigureGuideDialog(QWidget* parent) : QDialog(parent) {
  setFixedSize(kDialogSize);
  guide::ApplyBubbleLook(this);
}

void FunctionFigureGuideDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  guide::PrepareGuidePainter(painter);
  guide::PaintCard(painter, kCard, guide_theme::kCard);
  guide::PaintPicture(painter, kToolPicture, kPictureRect);
  painter.setPen(Qt::black);
  painter.setFont(guide::GuideFont(guide_theme::kTitleFont));
  painter.drawText(kTitleRect, Qt::TextWordWrap, tr("新增工具【人声转midi】【人声伴奏分离】"));
  painter.setFont(guide::GuideFont(guide_theme::kButtonFont));
  painter.drawText(kEntriesRect, Qt::TextWordWrap,
                   tr("  - 入口1：右键音频轨 - 工具\n  - 入口2：菜单栏 - 工具"));
  guide::PaintAccentButton(painter, kCloseRect, tr("知道了"), guide_theme::kButtonFont);
}

void FunctionFigureGuideDialog::mousePressEvent(QMouseEvent* event) {
  // Just reports the press; the dialog stays open until the receiver closes it.
  if (kCloseRect.contains(guide::PressPoint(event))) emit SlCloseGuide();
}

}  // namespace cantiva
