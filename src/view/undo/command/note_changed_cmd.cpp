#include "view/undo/command/note_changed_cmd.h"

#include "view/edit/session/song_edits.h"

namespace cantiva {

NoteChangedCmd::NoteChangedCmd(PianoStateInterface* state, std::shared_ptr<Note> note,
                               QUndoCommand* parent)
    : PianoUndoCmd(state, std::move(note), parent) {
  setText(QStringLiteral("添加音符"));
}

void NoteChangedCmd::Apply(SongEdits& edits, bool forward) {
  // Redo removes what existed before; undo puts it back.
  if (forward == before_exist_) {
    state()->RemoveNoteItem(note());
    edits.RemoveNote(pattern(), note());
  } else {
    edits.AddNote(pattern(), note());
    state()->AddNoteItem(note(), true);
  }
  RepaintScene();
}

}  // namespace cantiva
