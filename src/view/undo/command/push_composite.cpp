/*
 * Gives the history a composite that has children; whatever the result, the caller no longer owns
 * the command.
 */
#include "view/undo/command/push_composite.h"

#include "view/edit/session/song_session.h"

namespace cantiva {

bool PushComposite(QUndoCommand* parent) {
  if (!parent) return false;
  if (parent->childCount() == 0) {
    delete parent;
    return false;
  }
  SongSession::instance()->Push(parent);
  return true;
}

}  // namespace cantiva
