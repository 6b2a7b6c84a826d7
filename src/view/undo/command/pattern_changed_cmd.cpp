#include "view/undo/command/pattern_changed_cmd.h"

#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"

namespace cantiva {

PatternChangedCmd::PatternChangedCmd(std::shared_ptr<const Track> track,
                                     std::shared_ptr<Pattern> pattern, QUndoCommand* parent)
    : CvUndoCmd(parent, /*need_shut_down_ai=*/true, /*need_shut_down_play=*/false),
      track_(std::move(track)),
      pattern_(std::move(pattern)) {}

void PatternChangedCmd::undo() {
  QUndoCommand::undo();
  before_exist_ ? Add() : Remove();
}

void PatternChangedCmd::redo() {
  QUndoCommand::redo();
  before_exist_ ? Remove() : Add();
}

void PatternChangedCmd::Add() const {
  SongSession::instance()->edits().AddPattern(std::dynamic_pointer_cast<const PatternTrack>(track_),
                                              pattern_);
  if (TrackStateInterface* view = TrackStateInterface::Current()) {
    view->SyncPatternToScene(track_, pattern_, false, true);
  }
}

void PatternChangedCmd::Remove() const {
  if (TrackStateInterface* view = TrackStateInterface::Current()) {
    view->SyncPatternToScene(track_, pattern_, true, false);
  }
  SongSession::instance()->edits().RemovePattern(
      std::dynamic_pointer_cast<const PatternTrack>(track_), pattern_);
}

}  // namespace cantiva
