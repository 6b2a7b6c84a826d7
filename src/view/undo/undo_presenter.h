#pragma once

#include <QUndoStack>

#include "view/undo/undo_contract.h"

namespace cantiva {

// The receiving end of the undo bus and the owner of what the song's undo stack does to the
// transport. Pushes, undo and redo requests and clears arriving on the bus reach the song's
// stack (held by the edit session); the stack's changes go back out on the bus. Each push,
// undo and redo runs as one gesture of the song's write path, so a step is one Changed.
//
// Undo and redo (by the bus or a click in the history) are dropped without a message while
// editing is locked (AudioControl::can_operate() false).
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

  // Whether the index may move now (undo, redo or a click in the history): false while
  // editing is locked.
  bool CanMoveIndex() const;

 private:
  void UndoStep();
  void RedoStep();
  void ReactToIndex(int index);

  UndoContract::ViewInterface* view_;
  QUndoStack* stack_;
  // The index the last reaction ran for; the commands between it and a new index are the
  // ones the move passed.
  int reacted_index_;
};

}  // namespace cantiva
