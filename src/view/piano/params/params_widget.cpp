/*
 * Lays out one parameter panel, wires it to its tool bar and forwards what the bar reports. The
 * bar's signals arrive in the setters, which pass the choice to the label column, the canvas or
 * both; choosing a curve to edit or preview also raises SnParamsWidgetChanged on the shared state,
 * and the canvases repaint on it. Wheel and pinch events leave as signals of the roll's x axis and
 * change nothing here.
 */
#include "view/piano/params/params_widget.h"

#include <QHBoxLayout>
#include <QNativeGestureEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "view/canvas/scaled_x_axis.h"
#include "view/common/theme/params_theme.h"
#include "view/piano/params/left_widget.h"
#include "view/piano/params/right_widget.h"
#include "view/piano/params/toolbar/params_tool_bar.h"
#include "view/piano/roll/piano_state.h"

namespace cantiva {

// The initialisers read the state parameter, not state_: members are initialised in declaration
// order and state_ comes last.
ParamsWidget::ParamsWidget(PianoState* state, ParamsToolBar* bar, QWidget* parent)
    : QWidget(parent),
      bar_(bar),
      left_(new LeftWidget(this, theme::params::kLabelColumnWidth)),
      right_(new RightWidget(this, state, state->scale_x())),
      bottom_(new BottomBarWidget(this)),
      state_(state) {
  setObjectName(QStringLiteral("params_widget"));
  auto* column = new QVBoxLayout(this);
  column->setSpacing(0);
  column->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout();
  row->setSpacing(0);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(left_);
  row->addWidget(right_);
  column->addLayout(row);
  column->addWidget(bottom_);

  connect(bar_, &ParamsToolBar::SignalToolType, this, &ParamsWidget::SetToolType);
  connect(bar_, &ParamsToolBar::SignalEditType, this, &ParamsWidget::SetEditType);
  connect(bar_, &ParamsToolBar::SignalPreviewType, this, &ParamsWidget::SetPreviewType);
  connect(bar_, &ParamsToolBar::SignalRapEditType, this, &ParamsWidget::SetRapEditType);
  connect(bar_, &ParamsToolBar::SignalRapPreviewType, this, &ParamsWidget::SetRapPreviewType);
  // A tool picked on the canvas goes to the bar, not into the canvas: HandleToolStrip leaves tool_
  // alone, and set_tool_type is reached through the bar's SignalToolType.
  connect(right_, &RightWidget::ToolTypeChanged, bar_, &ParamsToolBar::OnToolButtonClicked);

  // The tool bar was built before this panel and its signals reached nobody: the canvas takes
  // the bar's preview choice now, so both show the same curve from the start.
  right_->set_preview_type(bar_->preview_type());
  if (state_->pattern() && state_->pattern()->rap_type() != -1) {
    left_->SetRapType(true);
    right_->set_rap_edit_type(true);
  }
}

void ParamsWidget::SetToolType(ToolType tool) { right_->set_tool_type(tool); }

// Choosing a curve leaves rap edit first, on the labels and the canvas alike, so the two stay in
// the same mode.
void ParamsWidget::SetEditType(CurveType type) {
  left_->SetRapType(false);
  right_->set_rap_edit_type(false);
  left_->set_edit_type(type);
  right_->set_edit_type(type);
  emit state_->SnParamsWidgetChanged();
}

void ParamsWidget::SetPreviewType(CurveType type) {
  right_->set_rap_preview_type(false);
  right_->set_preview_type(type);
  emit state_->SnParamsWidgetChanged();
}

void ParamsWidget::SetRapEditType(bool on) {
  left_->SetRapType(on);
  right_->set_rap_edit_type(on);
}

void ParamsWidget::SetRapPreviewType(bool on) { right_->set_rap_preview_type(on); }

void ParamsWidget::wheelEvent(QWheelEvent* event) {
  ScaledXAxis* axis = state_->scale_x();
  if (!axis) return;
  const QPoint angle = event->angleDelta();
  // A purely horizontal step, such as (120, 0), goes out as a scroll, followed by a scale signal
  // of 0; (0, 120) goes out as a scale of 120 alone.
  if (angle.y() == 0 && angle.x() != 0) emit axis->OtherWidgetScrollChanged(event);
  emit axis->OtherWidgetScaleXChanged(angle.y(), event->position());
}

bool ParamsWidget::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // The type test comes before the cast below, which is valid for native gestures alone.
  if (event->type() != QEvent::NativeGesture || !state_->scale_x()) return handled;
  emit state_->scale_x()->OtherWidgetNativeEventChanged(static_cast<QNativeGestureEvent*>(event));
  return true;
}

}  // namespace cantiva
