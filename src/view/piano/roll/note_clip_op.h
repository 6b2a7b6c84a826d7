#pragma once

class QGraphicsSceneMouseEvent;

namespace cantiva {

class PianoState;
class SingNoteItem;

// Moves an edge of the selected notes, or the consonant or breath start of one note, as
// previews on their items; the controller commits them when the gesture ends. Each step
// builds on what the items show.
class NoteClipOp {
 public:
  // A note keeps at least this many ticks when an edge moves.
  static constexpr int kMinNoteTicks = 15;
  // A consonant and a breath reach at most as far as the song's first second and its first
  // 0.8 seconds.
  static constexpr double kConsonantLimitSeconds = 1.0;
  static constexpr double kBreathLimitSeconds = 0.8;

  explicit NoteClipOp(PianoState* state) : state_(state) {}

  PianoState* state() const { return state_; }

  // The left edges follow the snapped pointer; a note neither starts before its pattern nor
  // gets shorter than kMinNoteTicks, and its end stays.
  void DoLeftClip(QGraphicsSceneMouseEvent* event, SingNoteItem* item);
  // The ends follow the snapped pointer, with no upper bound.
  void DoRightClip(QGraphicsSceneMouseEvent* event, SingNoteItem* item);
  // The consonant of `item` alone reaches from the pointer to the note start (1 tick at
  // least).
  void DoConsonantClip(QGraphicsSceneMouseEvent* event, SingNoteItem* item);
  // The same for the breath in front of the note.
  void DoSpClip(QGraphicsSceneMouseEvent* event, SingNoteItem* item);

 private:
  // The pointer's snapped tick relative to the open pattern.
  int PointerNoteTick(QGraphicsSceneMouseEvent* event) const;
  // Reduces the selection to `item` and returns the unsnapped distance from the pointer to
  // its start, at most the tick of `limit_seconds` and at least 1.
  int FrontLength(QGraphicsSceneMouseEvent* event, SingNoteItem* item, double limit_seconds) const;

  PianoState* state_;
};

}  // namespace cantiva
