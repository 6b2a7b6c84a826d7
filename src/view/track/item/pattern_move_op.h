#pragma once

class QGraphicsSceneMouseEvent;

namespace cantiva {

class BasePatternItem;
class PatternBlockHost;

// Moves every selected block in time and across tracks while one of them is dragged. The shift
// is the smallest that each block can make on its own snapping grid without starting before
// tick 0, and the selection keeps its row spacing between the first and last track. Only the
// blocks' previews change; the release commits them.
class PatternMoveOp {
 public:
  explicit PatternMoveOp(PatternBlockHost* host) : host_(host) {}

  PatternBlockHost* host() const { return host_; }
  void DoMove(QGraphicsSceneMouseEvent* event, BasePatternItem* item);
  // The shift of real_pos against the press that the block would make for a requested one.
  int RoundHorMove(BasePatternItem* item, int delta) const;

 private:
  int RoundVerMove(BasePatternItem* item, int delta, int track_count) const;
  // Recomputes an audio block's tick fields so that it keeps its window in seconds.
  static void KeepAudioSeconds(BasePatternItem* item);

  PatternBlockHost* host_;
};

}  // namespace cantiva
