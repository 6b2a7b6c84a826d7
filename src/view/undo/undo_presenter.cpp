#include "view/undo/undo_presenter.h"

#include <algorithm>

#include "models/util/model_log.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_session.h"
#include "view/undo/command/cv_undo_cmd.h"

namespace cantiva {

namespace {

struct TransportReaction {
  bool ai = false;
  bool play = false;
};

TransportReaction ReactionOf(const QUndoCommand& command) {
  const QUndoCommand* examined = command.childCount() > 0 ? command.child(0) : &command;
  if (const auto* flagged = dynamic_cast<const CvUndoCmd*>(examined)) {
    return {flagged->need_shut_down_ai(), flagged->need_shut_down_play()};
  }
  return {true, false};
}

const char* Bool(bool value) { return value ? "true" : "false"; }

}  // namespace

UndoPresenter::UndoPresenter(UndoContract::ViewInterface* view, QObject* parent)
    : UndoContract::PresenterInterface(parent),
      view_(view),
      stack_(SongSession::instance()->stack()),
      reacted_index_(stack_->index()) {}

// The presenter is the context: the stack belongs to the edit session and outlives a history
// dock, and a dock made again must not react twice.
void UndoPresenter::InitSn() {
  connect(stack_, &QUndoStack::indexChanged, this, &UndoPresenter::ReactToIndex);
}

bool UndoPresenter::CanMoveIndex() const { return SongSession::instance()->CanMoveIndex(); }

void UndoPresenter::ReactToIndex(int index) {
  const int low = std::min(reacted_index_, index);
  const int high = std::max(reacted_index_, index);
  reacted_index_ = index;
  TransportReaction reaction;
  for (int position = low; position < high; ++position) {
    // After a clear the commands passed are gone.
    const QUndoCommand* command = stack_->command(position);
    if (!command) continue;
    const TransportReaction passed = ReactionOf(*command);
    DLOG(INFO) << MODEL_LOG_PREFIX(LOG_CAT_CREATE)
               << "undo stack need reset ai: " << Bool(passed.ai)
               << " need reset play: " << Bool(passed.play)
               << " text: " << command->text().toStdString();
    reaction.ai = reaction.ai || passed.ai;
    reaction.play = reaction.play || passed.play;
  }
  AudioControl* transport = AudioControl::instance();
  if (reaction.play) emit transport->ForcePause();
  if (reaction.ai) transport->TryShutDown();
}

}  // namespace cantiva
