#pragma once

#include "view/undo/command/piano_undo_cmd.h"

namespace cantiva {

// Moves or resizes a note or changes its key. A note moved past the pattern's end lengthens the
// pattern; the undo moves the note back only.
class NoteGeometryCmd : public PianoUndoCmd {
 public:
  NoteGeometryCmd(PianoStateInterface* state, std::shared_ptr<Note> note,
                  QUndoCommand* parent = nullptr);

  void SetBefore(int pos, int dur, int pitch) { before_ = {pos, dur, pitch}; }
  void SetAfter(int pos, int dur, int pitch) { after_ = {pos, dur, pitch}; }

 protected:
  void Apply(SongEdits& edits, bool forward) override;

 private:
  struct Geometry {
    int pos = 0;
    int dur = 0;
    int pitch = 0;
  };
  Geometry before_;
  Geometry after_;
};

}  // namespace cantiva
