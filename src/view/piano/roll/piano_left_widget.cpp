/*
 * Lays out a small styled panel with one fixed-size button at its left and a stretching gap after
 * it. A click goes straight to PianoState, so the panel itself holds no editing logic.
 */
#include "view/piano/roll/piano_left_widget.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "view/common/theme/piano_tool_bar_metrics.h"
#include "view/common/theme/theme.h"
#include "view/common/tooltip/cv_tool_tiper.h"
#include "view/piano/roll/piano_state.h"

namespace cantiva {

namespace m = piano_tool_bar_metrics;

PianoLeftWidget::PianoLeftWidget(PianoState* state, QWidget* parent)
    : QWidget(parent), state_(state) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("cantiva__PianoLeftWidget"));
  setWindowTitle(tr("PianoLeftWidget"));
  // A QWidget subclass paints its stylesheet background only with this attribute set; inner_ needs
  // it for the same reason.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(theme::StyleSheet(QStringLiteral("piano_left_widget")));
  auto* outer = new QVBoxLayout(this);
  outer->setObjectName(QStringLiteral("verticalLayout"));
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  inner_ = new QWidget(this);
  inner_->setObjectName(QStringLiteral("widget"));
  inner_->setAttribute(Qt::WA_StyledBackground);
  outer->addWidget(inner_);
  auto* row = new QHBoxLayout(inner_);
  row->setObjectName(QStringLiteral("horizontalLayout"));
  row->setContentsMargins(m::kQuantizeLeftMargin, 0, 0, 0);
  row->setSpacing(0);
  quantize_btn_ = new QPushButton(inner_);
  quantize_btn_->setObjectName(QStringLiteral("quantize_btn"));
  quantize_btn_->setFixedSize(m::kQuantizeButton);
  // Clicking must not take keyboard focus from the view being edited.
  quantize_btn_->setFocusPolicy(Qt::NoFocus);
  row->addWidget(quantize_btn_);
  // The expanding spacer absorbs the spare width, which keeps the button against the left margin.
  row->addItem(new QSpacerItem(m::kQuantizeSpacer.width(), m::kQuantizeSpacer.height(),
                               QSizePolicy::Expanding, QSizePolicy::Minimum));
  connect(quantize_btn_, &QPushButton::clicked, state_, &PianoState::QuanTizeSelectedNotes);
  new CvToolTiper(quantize_btn_, CvToolTip::kDark, tr("量化"), QString());
}

QPoint PianoLeftWidget::GetBtnQuantizePos() const {
  // Worked out from the current layout on each call, so a stored result goes stale once the window
  // is laid out again.
  return quantize_btn_->mapTo(window(), QPoint(0, 0));
}

}  // namespace cantiva
