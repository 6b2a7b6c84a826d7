#pragma once

#include <QUndoCommand>

namespace cantiva {

// How an editor hands an edit to the song's undo history:
// 1. Build the command with the editor's context. For one user action that changes several
//    things, build a plain QUndoCommand without parent, give it the history text and create
//    every command of the action with it as their parent. Only the first child decides how
//    the transport reacts (pause, interrupt), so the order of creation matters.
// 2. Record the values before and after the change with the command's setters (or its
//    RecordData snapshots).
// 3. Hand a single command over with SongSession::Push and a composite with PushComposite
//    below. The push runs redo() at once, so an editor that already shows the
//    change as a preview relies on redo() writing the same after values again. The stack owns
//    the command from then on; the editor must not touch it afterwards.
//
// Pushes the composite onto the session's history when it has children and deletes it otherwise
// (an action that changed nothing is no entry of the history). Returns whether it was pushed.
bool PushComposite(QUndoCommand* parent);

}  // namespace cantiva
