/*
 * Stacks the four song lanes and passes painting and mouse events on to those shown. Which lanes
 * take part depends on flags_, a copy of the settings that is renewed only by RefreshNeedOp(), so
 * that has to run after a setting changes. Painting and events use the same lane order, which
 * differs from the stacking order.
 */
#include "view/track/lanes/control_area_op.h"

#include <QWidget>

#include "view/common/theme/lane_theme.h"
#include "view/edit/audio/audio_control.h"
#include "view/track/lanes/beat_area_op.h"
#include "view/track/lanes/mark_area_op.h"
#include "view/track/lanes/tempo_area_op.h"
#include "view/track/lanes/tone_area_op.h"

namespace cantiva {

namespace lanes = theme::lanes;

// The lanes get the same parent as the dispatcher rather than the dispatcher itself.
ControlAreaOp::ControlAreaOp(LaneHost* host, QObject* parent)
    : ControlOp(host, parent),
      mark_op_(new MarkAreaOp(host, parent)),
      tempo_op_(new TempoAreaOp(host, parent)),
      beat_op_(new BeatAreaOp(host, parent)),
      tone_op_(new ToneAreaOp(host, parent)) {
  // The lanes show what the pointer is over (entries, label zones) before any button is held.
  if (QWidget* viewport = Viewport()) viewport->setMouseTracking(true);
  // Needs all four lanes to exist, since it sets their areas.
  RefreshNeedOp();
}

ControlOp* ControlAreaOp::Op(Lane lane) const {
  switch (lane) {
    case Lane::kMark:
      return mark_op_;
    case Lane::kTempo:
      return tempo_op_;
    case Lane::kBeat:
      return beat_op_;
    case Lane::kTone:
      return tone_op_;
  }
  // Reached only by a value outside the enum, so callers always get a lane.
  return mark_op_;
}

// Hidden lanes take no room: without the tempo lane, mark gets 2 to 34, time signature 34 to 66
// and key 66 to 98. A hidden lane keeps its old area, and RoutedLanes() leaves it out.
void ControlAreaOp::RefreshNeedOp() {
  flags_ = ControlAreaUtils::ReadFlags();
  int top = lanes::kTopMargin;
  for (const Lane lane : kLanes) {
    if (!flags_.Shown(lane)) continue;
    Op(lane)->set_op_area(top, top + lanes::kLaneHeight);
    top += lanes::kLaneHeight;
  }
}

// Shown lanes are packed to the front and the remaining slots stay null, hence the null checks in
// the loops over them.
std::array<ControlOp*, 4> ControlAreaOp::RoutedLanes() const {
  std::array<ControlOp*, 4> routed{};
  int next = 0;
  for (const Lane lane : {Lane::kMark, Lane::kTone, Lane::kBeat, Lane::kTempo}) {
    if (flags_.Shown(lane)) routed[next++] = Op(lane);
  }
  return routed;
}

void ControlAreaOp::Paint(QPainter* painter, const QRectF& exposed) {
  if (!flags_.open) return;
  for (ControlOp* lane : RoutedLanes()) {
    if (lane != nullptr) lane->Paint(painter, exposed);
  }
}

// The handler is a pointer to a virtual ControlOp method, so the call reaches each lane's own
// override. Every shown lane gets the event, wherever the pointer is; none can stop it from
// reaching the next.
template <typename Handler>
void ControlAreaOp::Route(QGraphicsSceneMouseEvent* event, Handler handler) {
  if (!flags_.open || AudioControl::instance()->is_playing()) return;
  for (ControlOp* lane : RoutedLanes()) {
    if (lane != nullptr) (lane->*handler)(event);
  }
  // One repaint after all lanes have reacted.
  RepaintViewport();
}

void ControlAreaOp::Down(QGraphicsSceneMouseEvent* event) { Route(event, &ControlOp::Down); }
void ControlAreaOp::Move(QGraphicsSceneMouseEvent* event) { Route(event, &ControlOp::Move); }
void ControlAreaOp::Up(QGraphicsSceneMouseEvent* event) { Route(event, &ControlOp::Up); }
void ControlAreaOp::DoubleClick(QGraphicsSceneMouseEvent* event) {
  Route(event, &ControlOp::DoubleClick);
}

}  // namespace cantiva
