/*
 * Sums up what the undo commands passed by one index move ask of the transport, and calls the
 * handler at most once for that move.
 */
#include "view/edit/session/history_reaction.h"

#include <QUndoStack>
#include <algorithm>
#include <utility>

#include "models/util/model_log.h"
#include "view/edit/session/transport_effect.h"

namespace cantiva {

namespace {

HistoryReaction ReactionOf(const QUndoCommand& command) {
  const QUndoCommand* examined = command.childCount() > 0 ? command.child(0) : &command;
  if (const auto* effect = dynamic_cast<const TransportEffect*>(examined)) {
    return {.pause = effect->need_shut_down_play(), .interrupt = effect->need_shut_down_ai()};
  }
  return {.pause = false, .interrupt = true};
}

const char* Bool(bool value) { return value ? "true" : "false"; }

}  // namespace

// Starting from the stack's present index keeps commands already on it from counting as passed.
HistoryIndexFollower::HistoryIndexFollower(QUndoStack* stack, React react)
    : QObject(stack), stack_(stack), react_(std::move(react)), reacted_index_(stack->index()) {
  connect(stack_, &QUndoStack::indexChanged, this, &HistoryIndexFollower::Follow);
}

// A move between 3 and 5 passes commands 3 and 4 in either direction; a signal with an unchanged
// index passes none.
void HistoryIndexFollower::Follow(int index) {
  const int low = std::min(reacted_index_, index);
  const int high = std::max(reacted_index_, index);
  // Stored before react_ runs, so a reaction that moves the stack again is measured from the new
  // index.
  reacted_index_ = index;
  HistoryReaction reaction;
  for (int position = low; position < high; ++position) {
    // After a clear the commands passed are gone.
    const QUndoCommand* command = stack_->command(position);
    if (!command) continue;
    const HistoryReaction passed = ReactionOf(*command);
    DLOG(INFO) << MODEL_LOG_PREFIX(LOG_CAT_CREATE)
               << "undo stack need reset ai: " << Bool(passed.interrupt)
               << " need reset play: " << Bool(passed.pause)
               << " text: " << command->text().toStdString();
    // One command asking is enough, and later ones cannot withdraw it.
    reaction.pause = reaction.pause || passed.pause;
    reaction.interrupt = reaction.interrupt || passed.interrupt;
  }
  if (reaction.pause || reaction.interrupt) react_(reaction);
}

}  // namespace cantiva
