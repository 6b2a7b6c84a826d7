/*
 * Adds or removes a group of notes, with one Apply serving both directions. The constructors for
 * new notes fill held_ at once; those for existing notes leave it empty until a removal hands over
 * the notes it took out. Apply then alternates between taking notes into held_ and adding them
 * back from it.
 */
#include "view/undo/command/note_changed_cmd.h"

#include "view/edit/session/song_edits.h"

namespace cantiva {

NoteChangedCmd::NoteChangedCmd(PianoStateInterface* state, std::shared_ptr<Note> note,
                               QUndoCommand* parent)
    : NoteChangedCmd(state, QList<std::shared_ptr<Note>>{std::move(note)}, parent) {}

NoteChangedCmd::NoteChangedCmd(PianoStateInterface* state, QList<std::shared_ptr<Note>> notes,
                               QUndoCommand* parent)
    : NoteChangedCmd(state, QList<std::shared_ptr<const Note>>(notes.cbegin(), notes.cend()),
                     parent) {
  // The delegated constructor has already copied the pointers into notes_, so the list can be
  // moved now.
  held_ = std::move(notes);
}

NoteChangedCmd::NoteChangedCmd(PianoStateInterface* state, std::shared_ptr<const Note> note,
                               QUndoCommand* parent)
    : NoteChangedCmd(state, QList<std::shared_ptr<const Note>>{std::move(note)}, parent) {}

NoteChangedCmd::NoteChangedCmd(PianoStateInterface* state, QList<std::shared_ptr<const Note>> notes,
                               QUndoCommand* parent)
    : PianoUndoCmd(*state, notes.front(), parent), notes_(std::move(notes)) {
  setText(QStringLiteral("添加音符"));
}

void NoteChangedCmd::Apply(SongEdits& edits, bool forward) {
  // Redo removes what existed before; undo puts it back.
  if (forward == before_exist_) {
    if (PianoStateInterface* roll = state()) roll->RemoveNoteItems(notes_);
    QList<std::shared_ptr<Note>> taken = edits.RemoveNotes(pattern(), notes_);
    // An empty result keeps the notes held so far, so a later add still has them.
    if (!taken.isEmpty()) held_ = std::move(taken);
  } else {
    edits.AddNotes(pattern(), held_);
    if (PianoStateInterface* roll = state()) roll->AddNoteItems(notes_, true);
  }
  RepaintScene();
}

}  // namespace cantiva
