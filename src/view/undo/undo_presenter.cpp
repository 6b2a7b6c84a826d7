/*
 * Hands the history dock the session's undo stack, fetched once at construction, while the editing
 * lock is asked of the session on every call.
 */
#include "view/undo/undo_presenter.h"

#include "view/edit/session/song_session.h"

namespace cantiva {

UndoPresenter::UndoPresenter(UndoContract::ViewInterface* view, QObject* parent)
    : UndoContract::PresenterInterface(parent),
      view_(view),
      stack_(SongSession::instance()->stack()) {}

bool UndoPresenter::CanMoveIndex() const { return SongSession::instance()->CanMoveIndex(); }

}  // namespace cantiva
