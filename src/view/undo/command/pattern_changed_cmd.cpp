/*
 * Adds patterns to tracks, takes them off and moves them, keeping the song and the track view in
 * step. All of it rests on two helpers: TakePattern removes a pattern and returns the mutable
 * object, and AddPattern puts such an object on a track. PatternChangedCmd keeps the returned
 * object in held_ between runs, while PatternMoveCmd passes it straight on to the other track.
 */
#include "view/undo/command/pattern_changed_cmd.h"

#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"

namespace cantiva {

namespace {

void AddPattern(const std::shared_ptr<const Track>& track,
                const std::shared_ptr<Pattern>& pattern) {
  // Nothing is held when a removal found no pattern, so its reversal changes nothing.
  if (!pattern) return;
  SongSession::instance()->edits().AddPattern(std::dynamic_pointer_cast<const PatternTrack>(track),
                                              pattern);
  // The view is synced after the song on an addition, but before it on a removal, while the song
  // has yet to give the pattern up.
  if (TrackStateInterface* view = TrackStateInterface::Current()) {
    view->SyncPatternToScene(track, pattern, false, true);
  }
}

// What the song handed back, for the undo to add again; null when the track did not hold it.
std::shared_ptr<Pattern> TakePattern(const std::shared_ptr<const Track>& track,
                                     const std::shared_ptr<const Pattern>& pattern) {
  if (TrackStateInterface* view = TrackStateInterface::Current()) {
    view->SyncPatternToScene(track, pattern, true, false);
  }
  return SongSession::instance()->edits().RemovePattern(
      std::dynamic_pointer_cast<const PatternTrack>(track), pattern);
}

void MovePattern(const std::shared_ptr<const Track>& from, const std::shared_ptr<const Track>& to,
                 const std::shared_ptr<const Pattern>& pattern) {
  // A pattern missing from the source track comes back null and is not added to the target.
  if (const std::shared_ptr<Pattern> taken = TakePattern(from, pattern)) AddPattern(to, taken);
}

}  // namespace

PatternChangedCmd::PatternChangedCmd(std::shared_ptr<const Track> track,
                                     std::shared_ptr<const Pattern> pattern, QUndoCommand* parent)
    : CvUndoCmd(parent, /*need_shut_down_ai=*/true, /*need_shut_down_play=*/false),
      track_(std::move(track)),
      pattern_(std::move(pattern)) {}

void PatternChangedCmd::undo() {
  QUndoCommand::undo();
  // With before_exist_ false, redo adds and undo removes; with true, redo removes and undo adds.
  Change(/*add=*/before_exist_);
}

void PatternChangedCmd::redo() {
  QUndoCommand::redo();
  Change(/*add=*/!before_exist_);
}

void PatternChangedCmd::Change(bool add) {
  if (add) {
    AddPattern(track_, held_);
  } else if (std::shared_ptr<Pattern> taken = TakePattern(track_, pattern_)) {
    // Replaced only when the removal returned a pattern; otherwise the earlier held_ stays for the
    // next addition.
    held_ = std::move(taken);
  }
}

PatternMoveCmd::PatternMoveCmd(std::shared_ptr<const Track> from, std::shared_ptr<const Track> to,
                               std::shared_ptr<const Pattern> pattern, QUndoCommand* parent)
    : CvUndoCmd(parent, /*need_shut_down_ai=*/true, /*need_shut_down_play=*/false),
      from_(std::move(from)),
      to_(std::move(to)),
      pattern_(std::move(pattern)) {}

void PatternMoveCmd::undo() {
  QUndoCommand::undo();
  MovePattern(to_, from_, pattern_);
}

void PatternMoveCmd::redo() {
  QUndoCommand::redo();
  MovePattern(from_, to_, pattern_);
}

}  // namespace cantiva
