#include "view/edit/session/song_session.h"

#include "models/work/user_work_center.h"
#include "util/single_instance.h"
#include "view/edit/session/song_edits.h"

namespace cantiva {

SongSession* SongSession::instance() { return SingleInstance<SongSession>::Get(); }

SongSession::SongSession() : stack_(new QUndoStack(this)), edits_(new SongEdits(this)) {
  connect(stack_, &QUndoStack::indexChanged, this, [this](int index) {
    if (index != 0) MarkUnsaved();
  });
}

SongSession::~SongSession() = default;

std::shared_ptr<Work> SongSession::work() const { return UserWorkCenter::instance()->GetCurWork(); }

}  // namespace cantiva
