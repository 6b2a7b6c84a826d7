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
  // New notes, which the command holds until it adds them. |notes| must not be empty.
  NoteChangedCmd(PianoStateInterface* state, std::shared_ptr<Note> note,
                 QUndoCommand* parent = nullptr);
  NoteChangedCmd(PianoStateInterface* state, QList<std::shared_ptr<Note>> notes,
                 QUndoCommand* parent = nullptr);
  // Notes of the pattern, which the command takes back from it when it removes them.
  NoteChangedCmd(PianoStateInterface* state, std::shared_ptr<const Note> note,
                 QUndoCommand* parent = nullptr);
  NoteChangedCmd(PianoStateInterface* state, QList<std::shared_ptr<const Note>> notes,
                 QUndoCommand* parent = nullptr);

  // True: the notes are in the pattern before the change, so redo removes them.
  void SetBeforeExist(bool exists) { before_exist_ = exists; }

 protected:
  void Apply(SongEdits& edits, bool forward) override;

 private:
  QList<std::shared_ptr<const Note>> notes_;
  // The notes to add: the new ones, or those the last removal took out of the pattern.
  QList<std::shared_ptr<Note>> held_;
  bool before_exist_ = false;
};

}  // namespace cantiva
