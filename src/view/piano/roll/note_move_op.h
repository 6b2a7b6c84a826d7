#pragma once

class QGraphicsSceneMouseEvent;

namespace cantiva {

class PianoState;
class SingNoteItem;

// Moves the selected notes of the roll in time and pitch, as previews on their items; the
// controller commits them when the gesture ends. Every call restates the whole move from the
// committed notes, so a drag may call it at every mouse step.
class NoteMoveOp {
 public:
  explicit NoteMoveOp(PianoState* state) : state_(state) {}

  PianoState* state() const { return state_; }

  // One mouse step of a move drag of `item`: the pointer's distance from the press, in
  // ticks fitted to the grid and in semitones (none on a pattern that takes the key's rap
  // pitch).
  void DoMove(QGraphicsSceneMouseEvent* event, SingNoteItem* item);
  // Previews the selection moved by `dx` ticks and `dp` semitones. With `snap` the step is
  // the smallest that keeps every note on the grid and inside its pattern; the pitch step is
  // the largest that keeps every note within 0 ... 127. Sounds the new pitch of `item` (null:
  // the first selected note).
  void ExecuteMove(int dx, int dp, bool snap, SingNoteItem* item);
  // The step `item` can take for a requested `dx`: onto the grid, never before the pattern.
  int RoundHorMove(const SingNoteItem* item, int dx) const;

 private:
  PianoState* state_;
};

}  // namespace cantiva
