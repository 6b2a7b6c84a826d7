#pragma once

class QGraphicsSceneMouseEvent;

namespace cantiva {

class BasePatternItem;
class PatternBlockHost;

// Trims the left or the right edge of every selected block while one block's edge is dragged.
// A left trim gives every block the same distance from its content start to its visible start
// and keeps the visible ends; a right trim moves every end by the same amount. Trims leave at
// least a quarter note, and audio never plays past its file's end.
class PatternClipOp {
 public:
  explicit PatternClipOp(PatternBlockHost* host) : host_(host) {}

  PatternBlockHost* host() const { return host_; }
  void DoLeftClip(QGraphicsSceneMouseEvent* event, BasePatternItem* item);
  void DoRightClip(QGraphicsSceneMouseEvent* event, BasePatternItem* item);

 private:
  // The snapped tick under the event.
  int EventTick(QGraphicsSceneMouseEvent* event) const;

  PatternBlockHost* host_;
};

}  // namespace cantiva
