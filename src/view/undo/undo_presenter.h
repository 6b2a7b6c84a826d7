#pragma once

#include <QUndoStack>

#include "view/undo/undo_contract.h"

namespace cantiva {

// The history dock's presenter: the song's undo stack (held by the edit session) for the
// dock to list. The transport's reaction to a move of the index belongs to the session, so a
// dock, made once, twice or not at all, adds none.
//
// A click in the history is dropped without a message while editing is locked (the session's
// CanMoveIndex() false).
//
// User-interface thread only.
class UndoPresenter : public UndoContract::PresenterInterface {
  Q_OBJECT

 public:
  UndoPresenter(UndoContract::ViewInterface* view, QObject* parent);

  void LoadData() override {}
  void InitSn() override {}
  QUndoStack* stack() const override { return stack_; }

  // Whether a click in the history may move the index now: false while editing is locked.
  bool CanMoveIndex() const;

 private:
  UndoContract::ViewInterface* view_;
  QUndoStack* stack_;
};

}  // namespace cantiva
