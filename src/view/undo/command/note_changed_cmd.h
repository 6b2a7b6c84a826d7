#pragma once

#include "view/undo/command/piano_undo_cmd.h"

namespace cantiva {

// Adds a note to the open pattern, or removes it (SetBeforeExist(true)). Adding a note that
// ends past the pattern's end lengthens the pattern; undoing the addition keeps that length.
// After either direction the notes are in position order with fresh validity codes.
class NoteChangedCmd : public PianoUndoCmd {
 public:
  NoteChangedCmd(PianoStateInterface* state, std::shared_ptr<Note> note,
                 QUndoCommand* parent = nullptr);

  // True: the note is in the pattern before the change, so redo removes it.
  void SetBeforeExist(bool exists) { before_exist_ = exists; }

 protected:
  void Apply(SongEdits& edits, bool forward) override;

 private:
  bool before_exist_ = false;
};

}  // namespace cantiva
