/*
 * Changes a single integer of a note, with the common steps in the base class and the target in
 * the subclasses. NoteValueCmd::Apply picks the before or after value, has the virtual Write store
 * it through the matching SongEdits setter, then syncs the note's item.
 */
#include "view/undo/command/note_value_cmds.h"

#include "view/edit/session/song_edits.h"

namespace cantiva {

void NoteValueCmd::Apply(SongEdits& edits, bool forward) {
  Write(edits, forward ? after_ : before_);
  // Comes after Write so that the item is synced from the new value; with no roll the song is
  // still changed.
  if (PianoStateInterface* roll = state()) roll->SyncNoteGeometryToItem(note());
}

NoteConsonantCmd::NoteConsonantCmd(PianoStateInterface* state, std::shared_ptr<const Note> note,
                                   QUndoCommand* parent)
    : NoteValueCmd(*state, std::move(note), parent) {}

void NoteConsonantCmd::Write(SongEdits& edits, int value) {
  edits.SetNoteConsonant(pattern(), note(), value);
}

NoteSpCmd::NoteSpCmd(PianoStateInterface* state, std::shared_ptr<const Note> note,
                     QUndoCommand* parent)
    : NoteValueCmd(*state, std::move(note), parent) {}

void NoteSpCmd::Write(SongEdits& edits, int value) {
  edits.SetNoteBreath(pattern(), note(), value);
}

NoteToneCmd::NoteToneCmd(PianoStateInterface* state, std::shared_ptr<const Note> note,
                         QUndoCommand* parent)
    : NoteValueCmd(*state, std::move(note), parent) {}

void NoteToneCmd::Write(SongEdits& edits, int value) {
  edits.SetNoteTone(pattern(), note(), value);
}

}  // namespace cantiva
