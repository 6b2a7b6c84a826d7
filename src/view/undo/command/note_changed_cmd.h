#pragma once

#include <QList>

#include "view/undo/command/piano_undo_cmd.h"

namespace cantiva {

// Adds notes to the open pattern, or removes them (SetBeforeExist(true)), all in one step.
// Adding a note that ends past the pattern's end lengthens the pattern; undoing the addition
// keeps that length. After either direction the notes are in position order with fresh
// validity codes.
class NoteChangedCmd : public PianoUndoCmd {
 public:
  NoteChangedCmd(PianoStateInterface* state, std::shared_ptr<Note> note,
                 QUndoCommand* parent = nullptr);
  // |notes| must not be empty.
  NoteChangedCmd(PianoStateInterface* state, QList<std::shared_ptr<Note>> notes,
                 QUndoCommand* parent = nullptr);

  // True: the notes are in the pattern before the change, so redo removes them.
  void SetBeforeExist(bool exists) { before_exist_ = exists; }

 protected:
  void Apply(SongEdits& edits, bool forward) override;

 private:
  QList<std::shared_ptr<Note>> notes_;
  bool before_exist_ = false;
};

}  // namespace cantiva
