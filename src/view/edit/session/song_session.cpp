/*
 * Wraps one undo stack so that a command pushed while the index is moving cannot disturb that
 * move. Push() parks such a command in held_back_, and MoveIndex() pushes it once the move is
 * over. Index changes also mark the work unsaved and go out on the undo bus. The guard and the
 * reaction are shared by the sessions, while the stack, the flags and the parked commands belong
 * to one.
 */
#include "view/edit/session/song_session.h"

#include <utility>

#include "models/module/undo_module_service.h"
#include "models/work/user_work_center.h"
#include "util/single_instance.h"
#include "view/edit/session/song_edits.h"

namespace cantiva {

namespace {
// The function-local static is built on first use, so a guard can be installed before a session
// exists. Until then the default allows each move.
SongSession::IndexGuard& Guard() {
  static SongSession::IndexGuard guard = [] { return true; };
  return guard;
}

SongSession::IndexReaction& Reaction() {
  static SongSession::IndexReaction reaction = [](const HistoryReaction&) {};
  return reaction;
}
}  // namespace

SongSession* SongSession::instance() { return SingleInstance<SongSession>::Get(); }

void SongSession::SetIndexGuard(IndexGuard guard) { Guard() = std::move(guard); }

void SongSession::SetIndexReaction(IndexReaction reaction) { Reaction() = std::move(reaction); }

SongSession::SongSession() : stack_(new QUndoStack(this)), edits_(new SongEdits(this)) {
  connect(stack_, &QUndoStack::indexChanged, this, [this](int index) {
    // Clearing the stack brings the index to 0, so emptying the history does not by itself mark
    // the work as edited.
    if (index != 0) MarkUnsaved();
  });
  ForwardHistoryToBus();
  // After the bus, so that the menus and the title show the move before the transport reacts.
  // The stack owns the follower.
  new HistoryIndexFollower(stack_, [](const HistoryReaction& reaction) { Reaction()(reaction); });
}

SongSession::~SongSession() = default;

void SongSession::MarkUnsaved() {
  unsaved_ = true;
  UserWorkCenter::instance()->MarkFrontWorkEdited();
}

std::shared_ptr<const Work> SongSession::work() const {
  return UserWorkCenter::instance()->GetCurWork();
}

void SongSession::Push(QUndoCommand* command) {
  if (moving_index_) {
    held_back_.append(command);
    return;
  }
  const SongEdits::Gesture step(*edits_);
  stack_->push(command);
}

void SongSession::Undo() {
  if (!CanMoveIndex()) return;
  MoveIndex(&QUndoStack::undo);
}

void SongSession::Redo() {
  if (!CanMoveIndex()) return;
  MoveIndex(&QUndoStack::redo);
}

// The gesture is opened before the move and outlives the loop below, so the move and the commands
// held back during it count as one step.
void SongSession::MoveIndex(void (QUndoStack::*move)()) {
  const SongEdits::Gesture step(*edits_);
  moving_index_ = true;
  (stack_->*move)();
  moving_index_ = false;
  // The list is emptied and the flag lowered before the first push, so a Push() arriving now goes
  // straight to the stack. After an undo from index 3 to 2, a held-back command takes the place of
  // the undone one, which can no longer be redone.
  for (QUndoCommand* command : std::exchange(held_back_, {})) stack_->push(command);
}

void SongSession::ClearHistory() { stack_->clear(); }

bool SongSession::CanMoveIndex() const { return Guard()(); }

void SongSession::ForwardHistoryToBus() {
  UndoModuleService* bus = UndoModuleService::instance();
  connect(stack_, &QUndoStack::canUndoChanged, bus, &UndoModuleService::CanUndoChanged);
  connect(stack_, &QUndoStack::canRedoChanged, bus, &UndoModuleService::CanRedoChanged);
  connect(stack_, &QUndoStack::indexChanged, bus, &UndoModuleService::OccursChanged);
  // A test's session stands in for the program's: the request is meant for the one in use.
  connect(bus, &UndoModuleService::ClearUndoStack, this, [this] {
    if (instance() == this) ClearHistory();
  });
}

}  // namespace cantiva
