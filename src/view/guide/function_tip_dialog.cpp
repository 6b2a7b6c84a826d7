/*
 * Paints one page of a tip by hand: card, arrow, text, counter and button, with the arrow chosen
 * by page number. The button is just kButtonRect, drawn in paintEvent() and tested in
 * mousePressEvent(), and a press on it emits CloseTip without closing the widget.
 */
#include "view/guide/function_tip_dialog.h"

#include <QPainter>

#include "view/common/theme/guide_theme.h"
#include "view/guide/guide_painting.h"

namespace cantiva {

namespace {

constexpr QSize kTipSize{200, 150};
// The card starts 20 pixels down to leave room for the arrow, whose base lies on the card's top
// edge at y = 20 and whose tip reaches y = 5.
constexpr QRect kCard{0, 20, 200, 130};
constexpr QRect kContentRect{10, 60, 180, 80};
// Both points are text baselines, not top-left corners as with the rectangles, so the glyphs stand
// above them.
constexpr QPoint kCounterPoint{100, 135};
constexpr QPoint kTitlePoint{10, 50};
// The last page points further left, at a button near the window's edge.
constexpr int kLeftArrowPage = 4;
constexpr guide::ArrowPoints kLeftArrow{QPoint(10, 20), QPoint(20, 5), QPoint(30, 20)};
constexpr guide::ArrowPoints kArrow{QPoint(30, 20), QPoint(40, 5), QPoint(50, 20)};

}  // namespace

FunctionTipDialog::FunctionTipDialog(const QString& title, const QString& content, int index,
                                     int total, QWidget* parent)
    : QWidget(parent), title_(title), content_(content), index_(index), total_(total) {
  setFixedSize(kTipSize);
  guide::ApplyBubbleLook(this);
}

void FunctionTipDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  guide::PrepareGuidePainter(painter);
  guide::PaintCard(painter, kCard, guide_theme::kTipCard);
  guide::PaintArrow(painter, index_ == kLeftArrowPage ? kLeftArrow : kArrow, guide_theme::kTipCard);
  painter.setPen(Qt::black);
  painter.setFont(guide::GuideFont(guide_theme::kContentFont));
  painter.setOpacity(guide_theme::kTextOpacity);
  painter.drawText(kContentRect, Qt::TextWordWrap, content_);
  // Only the content is drawn faded. Without this reset the counter, title and button would fade
  // too.
  painter.setOpacity(1.0);
  // The index is printed unchanged: index 2 with total 4 reads "2/4".
  painter.drawText(kCounterPoint, QString::number(index_) + "/" + QString::number(total_));
  painter.setFont(guide::GuideFont(guide_theme::kTipTitleFont, true));
  painter.drawText(kTitlePoint, title_);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  // The white button goes over the card before its label, which would otherwise be covered.
  painter.drawRoundedRect(kButtonRect, guide_theme::kCornerRadius, guide_theme::kCornerRadius);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.setFont(guide::GuideFont(guide_theme::kHintFont));
  painter.drawText(kButtonRect, Qt::AlignCenter, tr("我知道了"));
}

void FunctionTipDialog::mousePressEvent(QMouseEvent* event) {
  if (kButtonRect.contains(guide::PressPoint(event))) emit CloseTip();
}

}  // namespace cantiva
