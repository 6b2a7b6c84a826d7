#include "view/undo/undo_presenter.h"

#include <algorithm>

#include "models/module/undo_module_service.h"
#include "models/util/model_log.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_edits.h"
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

// Every connection has the presenter as its context: the stack belongs to the edit session and
// outlives a history dock, and a dock made again must not forward or push twice.
void UndoPresenter::InitSn() {
  UndoModuleService* bus = UndoModuleService::instance();
  connect(stack_, &QUndoStack::canRedoChanged, this,
          [bus](bool can) { emit bus->CanRedoChanged(can); });
  connect(stack_, &QUndoStack::canUndoChanged, this,
          [bus](bool can) { emit bus->CanUndoChanged(can); });
  connect(stack_, &QUndoStack::indexChanged, this,
          [bus](int index) { emit bus->OccursChanged(index); });
  connect(stack_, &QUndoStack::indexChanged, this, &UndoPresenter::ReactToIndex);
  connect(bus, &UndoModuleService::Undo, this, &UndoPresenter::UndoStep);
  connect(bus, &UndoModuleService::Redo, this, &UndoPresenter::RedoStep);
  connect(bus, &UndoModuleService::PushCommand, this, [this](QUndoCommand* command) {
    const SongEdits::Gesture step(SongSession::instance()->edits());
    stack_->push(command);
  });
  connect(bus, &UndoModuleService::ClearUndoStack, this, [this] { stack_->clear(); });
}

bool UndoPresenter::CanMoveIndex() const { return AudioControl::instance()->can_operate(); }

void UndoPresenter::UndoStep() {
  if (!CanMoveIndex()) return;
  const SongEdits::Gesture step(SongSession::instance()->edits());
  stack_->undo();
}

void UndoPresenter::RedoStep() {
  if (!CanMoveIndex()) return;
  const SongEdits::Gesture step(SongSession::instance()->edits());
  stack_->redo();
}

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
