/*
 * Stacks parameter panels along the bottom of the parent and lets the user drag a panel's top edge
 * to resize it. Adding, removing and resizing all end in SetStackHeight, which keeps the area's
 * bottom on the parent's bottom. A press records the pointer, panel and heights; moves compute
 * from those records until the release clears them. Resize events pass the area's height on as a
 * scroll bar margin.
 */
#include "view/piano/params/params_area.h"

#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "models/module/piano_module_service.h"
#include "view/common/theme/params_theme.h"
#include "view/common/theme/theme.h"
#include "view/piano/params/params_widget.h"
#include "view/piano/params/toolbar/params_tool_bar.h"
#include "view/piano/roll/piano_state.h"

namespace cantiva {

namespace {

using namespace theme::params;

QVBoxLayout* StackLayout(QWidget* owner) {
  auto* layout = new QVBoxLayout(owner);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

}  // namespace

ParamsArea::ParamsArea(PianoState* state, QWidget* parent) : QWidget(parent), state_(state) {
  setObjectName(QStringLiteral("params_area"));
  setMouseTracking(true);
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(theme::StyleSheet(QStringLiteral("params_area")));
  StackLayout(this);
  // The height starts at zero and grows or shrinks with each panel, so it must stay in step with
  // the containers.
  setFixedHeight(0);
}

void ParamsArea::AddNewParamsPanel() {
  auto* container = new QWidget();
  container->setMouseTracking(true);
  container->setObjectName(QStringLiteral("new_params"));
  QVBoxLayout* layout = StackLayout(container);
  // Bar and panel start without a parent; addWidget hands them to the container, which then owns
  // them.
  auto* bar = new ParamsToolBar(state_, nullptr);
  auto* panel = new ParamsWidget(state_, bar, nullptr);
  layout->addWidget(bar);
  layout->addWidget(panel);
  panel->lower();
  container->setFixedHeight(kPanelContainerHeight);
  // Index 0 puts the newest panel on top. The cast relies on the QVBoxLayout installed by the
  // constructor.
  static_cast<QVBoxLayout*>(this->layout())->insertWidget(0, container);
  SetStackHeight(height() + container->height());
}

void ParamsArea::RemoveParamsWidget(QWidget* container) {
  // A container already taken out is ignored, so a repeated call cannot subtract its height twice.
  if (!container || layout()->indexOf(container) < 0) return;
  const int removed = container->height();
  layout()->removeWidget(container);
  container->hide();
  // Ends a drag on this panel, since resized_ would otherwise point to a deleted widget.
  if (resized_ == container) {
    resizing_ = false;
    resized_ = nullptr;
  }
  SetStackHeight(height() - removed);
  container->deleteLater();
}

void ParamsArea::SetStackHeight(int stack_height) {
  setFixedHeight(stack_height);
  // In a parent 900 high, a stack of 300 is placed at y 600.
  move(0, ParentHeight() - stack_height);
}

int ParamsArea::ParentHeight() const { return parentWidget() ? parentWidget()->height() : 0; }

// Measured in the parent's coordinates because the area itself moves during a drag, which would
// shift a local y under a still pointer.
int ParamsArea::ParentY(const QMouseEvent* event) const {
  const QPoint point = event->position().toPoint();
  return parentWidget() ? mapToParent(point).y() : point.y();
}

QWidget* ParamsArea::CheckOpWidget(QPoint point) const {
  for (int i = 0; i < layout()->count(); ++i) {
    QWidget* container = layout()->itemAt(i)->widget();
    if (!container) continue;
    const int top = container->y();
    // The grip reaches to both sides of the top edge, ends excluded; where two panels match, the
    // upper one wins.
    if (point.y() - kResizeGrip < top && top < point.y() + kResizeGrip) return container;
  }
  return nullptr;
}

void ParamsArea::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  press_y_ = ParentY(event);
  resized_ = CheckOpWidget(event->position().toPoint());
  resizing_ = resized_ != nullptr;
  press_area_height_ = height();
  press_panel_height_ = resized_ ? resized_->height() : 0;
}

void ParamsArea::mouseMoveEvent(QMouseEvent* event) {
  if (!resizing_) {
    if (CheckOpWidget(event->position().toPoint())) {
      setCursor(Qt::SizeVerCursor);
    } else {
      unsetCursor();
    }
    QWidget::mouseMoveEvent(event);
    return;
  }
  const int moved = ParentY(event) - press_y_;
  // Dragging up makes moved negative and the panel taller: 300 pressed and 50 up gives 350. The
  // inner max keeps the upper bound from falling below the lower one, which std::clamp does not
  // allow.
  const int panel_height = std::clamp(press_panel_height_ - moved, kMinPanelHeight,
                                      std::max(kMinPanelHeight, ParentHeight()));
  resized_->setFixedHeight(panel_height);
  SetStackHeight(press_area_height_ - press_panel_height_ + panel_height);
}

void ParamsArea::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  resizing_ = false;
  resized_ = nullptr;
  press_y_ = 0;
  press_area_height_ = 0;
  press_panel_height_ = 0;
}

void ParamsArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  emit PianoModuleService::instance()->SetScrollBarBottomMargin(height());
}

}  // namespace cantiva
