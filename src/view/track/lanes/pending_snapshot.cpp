/*
 * Turns one edit of the song's lists into one undo step: Apply captures the state before, edits a
 * copy and pushes the command only if the edit succeeds.
 */
#include "view/track/lanes/pending_snapshot.h"

#include <utility>

#include "view/canvas/current_work.h"
#include "view/edit/session/song_session.h"
#include "works/bean/work.h"

namespace cantiva {

PendingSnapshot::PendingSnapshot(Create create, RecordAfter record_after)
    : create_(std::move(create)), record_after_(std::move(record_after)) {}

void PendingSnapshot::CreateCmd() { command_ = create_(); }

void PendingSnapshot::ExecuteCmd(const TempoMap& lists) {
  if (!command_) return;
  record_after_(command_.get(), lists);
  SongSession::instance()->Push(command_.release());
}

bool PendingSnapshot::Apply(const std::function<bool(TempoMap& lists)>& change) {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work) return false;
  // Must precede the change, as creation records the old list. If the change is refused, the
  // command stays unpushed until the next CreateCmd replaces it.
  CreateCmd();
  TempoMap draft = work->tempo_map();
  if (!change(draft)) return false;
  ExecuteCmd(draft);
  return true;
}

}  // namespace cantiva
