#pragma once

#include <array>

#include "view/track/lanes/control_area_utils.h"
#include "view/track/lanes/control_op.h"

namespace cantiva {

class BeatAreaOp;
class MarkAreaOp;
class TempoAreaOp;
class ToneAreaOp;

// The song lanes' dispatcher, owned by the track scene: it keeps the four lanes, stacks the
// shown ones from the top of the scene (a 2-px margin, then 32 px each in the order mark,
// tempo, time signature, key), paints them into the scene's foreground and hands them the
// scene's mouse events. A closed area paints nothing; a closed area or a playing transport
// gives the lanes no events.
class ControlAreaOp : public ControlOp {
 public:
  ControlAreaOp(LaneHost* host, QObject* parent);

  // Reads the area's settings again and lays the shown lanes out.
  void RefreshNeedOp();

  void Paint(QPainter* painter, const QRectF& exposed) override;
  void Down(QGraphicsSceneMouseEvent* event) override;
  void Move(QGraphicsSceneMouseEvent* event) override;
  void Up(QGraphicsSceneMouseEvent* event) override;
  void DoubleClick(QGraphicsSceneMouseEvent* event) override;

  MarkAreaOp* mark_op() const { return mark_op_; }
  TempoAreaOp* tempo_op() const { return tempo_op_; }
  BeatAreaOp* beat_op() const { return beat_op_; }
  ToneAreaOp* tone_op() const { return tone_op_; }
  ControlOp* Op(Lane lane) const;
  const LaneFlags& flags() const { return flags_; }

 private:
  // The shown lanes in the order they paint and take events: mark, key, time signature, tempo.
  std::array<ControlOp*, 4> RoutedLanes() const;
  template <typename Handler>
  void Route(QGraphicsSceneMouseEvent* event, Handler handler);

  MarkAreaOp* mark_op_;
  TempoAreaOp* tempo_op_;
  BeatAreaOp* beat_op_;
  ToneAreaOp* tone_op_;
  LaneFlags flags_;
};

}  // namespace cantiva
