#pragma once

#include <QUndoStack>

#include "view/undo/undo_contract.h"

namespace cantiva {

// The history dock's presenter: the song's undo stack (held by the edit session) for the
// dock to list, and what the stack's moves do to the transport.
//
// A click in the history is dropped without a message while editing is locked (the session's
// CanMoveIndex() false).
//
// After every move of the index the commands it passed decide the transport's reaction: the
// commands just applied after a push or redo, the commands just undone after an undo (of a
// composite, its first child; a plain command counts as interrupting but not pausing).
// Playback pauses once when any of them pauses it, then synthesis is interrupted once when
// any of them makes it stale. A clear passes no command and does nothing.
//
// User-interface thread only.
class UndoPresenter : public UndoContract::PresenterInterface {
  Q_OBJECT

 public:
  UndoPresenter(UndoContract::ViewInterface* view, QObject* parent);

  void LoadData() override {}
  void InitSn() override;
  QUndoStack* stack() const override { return stack_; }

  // Whether a click in the history may move the index now: false while editing is locked.
  bool CanMoveIndex() const;

 private:
  void ReactToIndex(int index);

  UndoContract::ViewInterface* view_;
  QUndoStack* stack_;
  // The index the last reaction ran for; the commands between it and a new index are the
  // ones the move passed.
  int reacted_index_;
};

}  // namespace cantiva
