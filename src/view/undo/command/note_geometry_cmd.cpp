/*
 * Writes the stored position, length and key of one or more notes, taking the before or the after
 * values by direction. The whole group goes to the song in one call, and the roll's items are
 * synced from the notes afterwards.
 */
#include "view/undo/command/note_geometry_cmd.h"

#include "view/edit/session/song_edits.h"

namespace cantiva {

// The first move starts with zeros on both sides, which Apply would write, so SetBefore and
// SetAfter must be called before the command runs.
NoteGeometryCmd::NoteGeometryCmd(PianoStateInterface* state, std::shared_ptr<const Note> note,
                                 QUndoCommand* parent)
    : PianoUndoCmd(*state, note, parent), moves_({{std::move(note), {}, {}}}) {}

void NoteGeometryCmd::AddNote(std::shared_ptr<const Note> note, int before_pos, int before_dur,
                              int before_pitch, int after_pos, int after_dur, int after_pitch) {
  moves_.append({std::move(note),
                 {before_pos, before_dur, before_pitch},
                 {after_pos, after_dur, after_pitch}});
}

void NoteGeometryCmd::Apply(SongEdits& edits, bool forward) {
  QList<SongEdits::NoteGeometry> geometries;
  QList<std::shared_ptr<const Note>> notes;
  geometries.reserve(moves_.size());
  notes.reserve(moves_.size());
  for (const Move& move : std::as_const(moves_)) {
    const Geometry& geometry = forward ? move.after : move.before;
    geometries.append({move.note, geometry.pos, geometry.dur, geometry.pitch});
    notes.append(move.note);
  }
  edits.SetNotesGeometry(pattern(), geometries);
  if (PianoStateInterface* roll = state()) roll->SyncNoteItems(notes);
  RepaintScene();
}

}  // namespace cantiva
