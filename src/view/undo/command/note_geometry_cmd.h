#pragma once

#include <QList>

#include "view/undo/command/piano_undo_cmd.h"

namespace cantiva {

// Moves or resizes notes of one pattern or changes their keys, all in one step. A note moved
// past the pattern's end lengthens the pattern; the undo moves the notes back only.
class NoteGeometryCmd : public PianoUndoCmd {
 public:
  // The command's first note; SetBefore and SetAfter give its values.
  NoteGeometryCmd(PianoStateInterface* state, std::shared_ptr<const Note> note,
                  QUndoCommand* parent = nullptr);

  void SetBefore(int pos, int dur, int pitch) { moves_.front().before = {pos, dur, pitch}; }
  void SetAfter(int pos, int dur, int pitch) { moves_.front().after = {pos, dur, pitch}; }
  // Another note of the same pattern, moved in the same step from |before| to |after|
  // (position, length, key).
  void AddNote(std::shared_ptr<const Note> note, int before_pos, int before_dur, int before_pitch,
               int after_pos, int after_dur, int after_pitch);

 protected:
  void Apply(SongEdits& edits, bool forward) override;

 private:
  struct Geometry {
    int pos = 0;
    int dur = 0;
    int pitch = 0;
  };
  struct Move {
    std::shared_ptr<const Note> note;
    Geometry before;
    Geometry after;
  };
  QList<Move> moves_;
};

}  // namespace cantiva
