#pragma once

#include <QList>
#include <QObject>
#include <QUndoStack>
#include <functional>
#include <memory>

#include "view/edit/session/history_reaction.h"

namespace cantiva {

class SongEdits;
class Work;

// The open song as the editors see it: the current work of the works service, its one undo
// stack, the named write operations (edits()) through which every change of it goes, and the
// mark that it holds changes not yet saved.
//
// The mark is set by every write through edits() and whenever the stack's index becomes
// non-zero; only MarkSaved() clears it (a plain save, or a work newly opened), so undoing back
// to index 0 leaves it set.
//
// The history is the session's whether or not a history dock shows it: editors push their
// commands here, and the stack's changes (can undo, can redo, index) go out on the undo bus
// for the menus, the top bar and the window title. The bus's ClearUndoStack empties the
// current session's history.
//
// Every move of the history's index, a history dock's click included, is followed by the
// transport's reaction to the commands it passed (HistoryIndexFollower: pause playback,
// interrupt synthesis), once per session whether no dock or several show the history.
//
// User-interface thread only.
class SongSession : public QObject {
  Q_OBJECT

 public:
  // Whether the history's index may move now; the transport installs it, since editing is
  // locked while it records or plays through an external host.
  using IndexGuard = std::function<bool()>;
  // What the transport does on a move of the index; the transport installs it, since the
  // session lies beneath it.
  using IndexReaction = std::function<void(const HistoryReaction&)>;

  static SongSession* instance();
  // For every session, made before or after.
  static void SetIndexGuard(IndexGuard guard);
  static void SetIndexReaction(IndexReaction reaction);

  SongSession();
  ~SongSession() override;

  // The work open in the editor, or null. Read only: its writes go through edits().
  std::shared_ptr<const Work> work() const;
  QUndoStack* stack() const { return stack_; }
  SongEdits& edits() const { return *edits_; }

  // Each of these is one gesture of edits(), so a step is one Changed.
  // Takes the command over and applies it at once (runs its redo()): the song is changed when
  // the call returns. One pushed while Undo() or Redo() runs (a stroke that the step's pattern
  // switch ended) is pushed as soon as that move is done, on top of the history: pushed inside
  // the step it would sit below the index the move then sets.
  void Push(QUndoCommand* command);
  // Dropped without a message while the index may not move.
  void Undo();
  void Redo();
  void ClearHistory();
  bool CanMoveIndex() const;

  bool unsaved() const { return unsaved_; }
  // Also tells the works service, which backs up only works with edits not yet saved.
  void MarkUnsaved();
  void MarkSaved() { unsaved_ = false; }

 private:
  void ForwardHistoryToBus();
  // Runs one move of the index, then pushes the commands that arrived during it.
  void MoveIndex(void (QUndoStack::*move)());

  QUndoStack* stack_;
  SongEdits* edits_;
  bool unsaved_ = false;
  bool moving_index_ = false;
  QList<QUndoCommand*> held_back_;
};

}  // namespace cantiva
