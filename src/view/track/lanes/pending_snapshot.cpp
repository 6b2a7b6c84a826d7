#include "view/track/lanes/pending_snapshot.h"

#include <utility>

#include "view/canvas/current_work.h"
#include "view/edit/session/song_session.h"

namespace cantiva {

PendingSnapshot::PendingSnapshot(Create create, RecordAfter record_after)
    : create_(std::move(create)), record_after_(std::move(record_after)) {}

void PendingSnapshot::CreateCmd() { command_ = create_(); }

void PendingSnapshot::ExecuteCmd() {
  if (!command_) return;
  record_after_(command_.get());
  SongSession::instance()->Push(command_.release());
}

bool PendingSnapshot::Apply(const std::function<bool(Work& work)>& change) {
  const std::shared_ptr<Work> work = canvas::CurrentWork();
  if (!work) return false;
  CreateCmd();
  if (!change(*work)) return false;
  ExecuteCmd();
  return true;
}

}  // namespace cantiva
