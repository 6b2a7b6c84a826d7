#pragma once

#include <QObject>
#include <QUndoCommand>
#include <memory>

#include "works/bean/track/track.h"

namespace cantiva {

// The signal bus of the song's undo history. The history's presenter owns the receiving end
// of the requests (push, undo, redo, clear) and forwards the stack's own changes (can undo,
// can redo, index).
class UndoModuleService : public QObject {
  Q_OBJECT

 public:
  static UndoModuleService* instance();

 signals:
  // The song's undo stack takes ownership of the command and applies it at once (runs its
  // redo()), so the song is changed when the emit returns.
  void PushCommand(QUndoCommand* command);
  void Undo();
  void CanUndoChanged(bool can);
  void Redo();
  void CanRedoChanged(bool can);
  // The stack's new index; a non-zero index means the open work holds unsaved changes.
  void OccursChanged(int index);
  // The song's undo stack must be emptied (a work was opened anew, or the editor closes).
  void ClearUndoStack();
  // A track's singer was changed, or the change was undone or redone.
  void TrackSingerChanged(const std::shared_ptr<Track>& track);
};

}  // namespace cantiva
