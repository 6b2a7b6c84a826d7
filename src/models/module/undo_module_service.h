#pragma once

#include <QObject>
#include <memory>

#include "works/bean/track/track.h"

namespace cantiva {

// The signal bus of the song's undo history. The edit session owns the history: it sends the
// stack's changes (can undo, can redo, index) here and empties it on ClearUndoStack.
class UndoModuleService : public QObject {
  Q_OBJECT

 public:
  static UndoModuleService* instance();

 signals:
  void CanUndoChanged(bool can);
  void CanRedoChanged(bool can);
  // The stack's new index; a non-zero index means the open work holds unsaved changes.
  void OccursChanged(int index);
  // The song's undo stack must be emptied (a work was opened anew, or the editor closes).
  void ClearUndoStack();
  // A track's singer was changed, or the change was undone or redone.
  void TrackSingerChanged(const std::shared_ptr<const Track>& track);
};

}  // namespace cantiva
