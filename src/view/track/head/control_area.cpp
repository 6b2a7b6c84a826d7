/*
 * Stacks the four lane headers and ties the column's height to the lane area height kept on the
 * track rows' y axis. Animations write to the axis only, and the widget takes its own height from
 * there on TrackHeightChanged. Opening and closing arrive as a TrackState signal; single lanes are
 * toggled from the right-click menu.
 */
#include "view/track/head/control_area.h"

#include <QAction>
#include <QCursor>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <cmath>

#include "view/canvas/scale_y_axes.h"
#include "view/common/menu/cv_menu.h"
#include "view/common/theme/lane_theme.h"
#include "view/track/head/lane_headers.h"
#include "view/track/head/lane_height_animation.h"
#include "view/track/head/lane_menu.h"
#include "view/track/scene/track_state.h"

namespace cantiva {

namespace lanes = theme::lanes;

namespace {

// The form's size before the layout takes it.
constexpr QSize kFormSize(400, 300);

}  // namespace

ControlArea::ControlArea(TrackState* state, QWidget* parent)
    : QWidget(parent), state_(state), scale_y_(state->scale_y()) {
  setObjectName("ControlArea");
  setWindowTitle("ControlArea");
  resize(kFormSize);
  // Header() indexes this array by the lane's numeric value, so the order here must match the Lane
  // values.
  headers_ = {new MarkArea(state, this), new TempoArea(state, this), new BeatArea(state, this),
              new ToneArea(state, this)};
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (LaneHeader* header : headers_) column->addWidget(header);
  InitOpenAnim();
}

void ControlArea::InitOpenAnim() {
  // Connected before the starting height is set below, so a change signalled by that call is
  // already heard.
  connect(scale_y_, &TrackScaleYAxis::TrackHeightChanged, this, [this] {
    setFixedHeight(static_cast<int>(std::trunc(scale_y_->control_area_height())));
  });
  connect(state_, &TrackState::SnOpenControlArea, this, [this](bool open) {
    const int height = ControlAreaUtils::GetControlAreaHeight(true);
    ExecuteAnim(open ? 0 : height, open ? height : 0);
  });
  const bool open = ControlAreaUtils::ReadFlags().open;
  scale_y_->set_control_area_height(open ? ControlAreaUtils::GetControlAreaHeight(false) : 0);
}

void ControlArea::ExecuteAnim(int from, int to) {
  AnimateLaneHeight(this, from, to,
                    [this](int height) { scale_y_->set_control_area_height(height); });
}

QSize ControlArea::sizeHint() const { return QSize(width(), lanes::kColumnHintHeight); }

void ControlArea::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) return;
  const LaneFlags flags = ControlAreaUtils::ReadFlags();
  CvMenu* menu = CreateLaneMenu(this, flags);
  // Triggering a checkable action flips its check mark first, so the old state comes from the
  // copied flags, not from the action. The copy is needed because popup() returns before the user
  // chooses.
  connect(menu, &QMenu::triggered, this, [this, flags](QAction* action) {
    ToggleLane(static_cast<Lane>(action->data().toInt()), flags);
  });
  menu->popup(QCursor::pos());
}

void ControlArea::ToggleLane(Lane lane, const LaneFlags& flags) {
  const bool shown = flags.Shown(lane);
  // Returns before anything is written, so the last lane stays stored as shown.
  if (shown && flags.ShownCount() == 1) {
    emit state_->SnClickControlAreaButton();
    return;
  }
  // The flag is stored before SnControlAreaTypeChanged goes out, so listeners that read the flags
  // find the new state.
  ControlAreaUtils::WriteShown(lane, !shown);
  Header(lane)->ShowOrHideAnim(!shown);
  const int current = static_cast<int>(std::trunc(scale_y_->control_area_height()));
  // With 32 px lanes, a height of 96 heads for 128 when a lane is shown and for 64 when one is
  // hidden.
  const int target = current + (shown ? -lanes::kLaneHeight : lanes::kLaneHeight);
  emit state_->SnControlAreaTypeChanged();
  ExecuteAnim(current, target);
}

}  // namespace cantiva
