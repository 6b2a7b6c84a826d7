#include "view/undo/command/note_geometry_cmd.h"

#include "view/edit/session/song_edits.h"

namespace cantiva {

NoteGeometryCmd::NoteGeometryCmd(PianoStateInterface* state, std::shared_ptr<Note> note,
                                 QUndoCommand* parent)
    : PianoUndoCmd(state, std::move(note), parent) {}

void NoteGeometryCmd::Apply(SongEdits& edits, bool forward) {
  const Geometry& geometry = forward ? after_ : before_;
  edits.SetNoteGeometry(pattern(), note(), geometry.pos, geometry.dur, geometry.pitch);
  state()->SyncNoteGeometryToItem(note());
  RepaintScene();
}

}  // namespace cantiva
