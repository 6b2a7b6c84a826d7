/*
 * Turns each track or pattern edit into an undo command holding two closures, one per direction.
 * The factories at the end only capture their arguments; the song changes when redo or undo runs a
 * closure, which calls the helpers in the unnamed namespace. Those helpers look up the open song
 * through SongSession at that moment and then bring the scene, and for tracks the singer list,
 * into line. Captured shared pointers keep a removed track or pattern alive for its return, while
 * the state is a raw pointer and must outlive the commands.
 */
#include "view/track/track_edit_steps.h"

#include <QGraphicsScene>
#include <functional>
#include <utility>

#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/undo/command/cv_undo_cmd.h"
#include "works/bean/work.h"

namespace cantiva::track_steps {

namespace {

// A step given as its two directions.
class Step : public CvUndoCmd {
 public:
  Step(QUndoCommand* parent, std::function<void()> apply, std::function<void()> revert)
      : CvUndoCmd(parent, true, true), apply_(std::move(apply)), revert_(std::move(revert)) {}

  // Runs only its own closure and not the base redo, which is what would run child commands. Steps
  // are therefore leaves: group them under a plain parent command, not under one another.
  void redo() override { apply_(); }
  void undo() override { revert_(); }

 private:
  std::function<void()> apply_;
  std::function<void()> revert_;
};

std::shared_ptr<Work> OpenSong() { return SongSession::instance()->work(); }

SongEdits& Edits() { return SongSession::instance()->edits(); }

// The song changes first, so that receivers of the signal and the scene sync already find the
// track in place.
void InsertTrack(TrackStateInterface* state, const std::shared_ptr<Track>& track, int index) {
  const std::shared_ptr<Work> work = OpenSong();
  if (!work) return;
  work->InsertTrack(index, track);
  SongSession::instance()->MarkUnsaved();
  emit state->AddSingerToList(index, track);
  state->SyncTrackToScene(track, false);
}

void RemoveTrack(TrackStateInterface* state, const std::shared_ptr<Track>& track) {
  const std::shared_ptr<Work> work = OpenSong();
  if (!work) return;
  // The index is looked up now, since earlier edits may have moved the track, and before the
  // removal, after which it could no longer be found for the signal. A track that is not in the
  // song leaves everything untouched.
  const int index = work->TrackIndex(track);
  if (index < 0) return;
  state->SyncTrackToScene(track, true);
  work->RemoveTrack(track);
  SongSession::instance()->MarkUnsaved();
  emit state->RemoveSingerToList(index, track);
}

void AddPattern(TrackStateInterface* state, const std::shared_ptr<Track>& track,
                const std::shared_ptr<Pattern>& pattern) {
  // Only a PatternTrack can hold patterns; for another kind of track, or a null one, the step does
  // nothing.
  const auto holder = std::dynamic_pointer_cast<PatternTrack>(track);
  if (!holder) return;
  holder->AddPattern(pattern);
  SongSession::instance()->MarkUnsaved();
  state->SyncPatternToScene(track, pattern, false, true);
}

void RemovePattern(TrackStateInterface* state, const std::shared_ptr<Track>& track,
                   const std::shared_ptr<Pattern>& pattern) {
  const auto holder = std::dynamic_pointer_cast<PatternTrack>(track);
  if (!holder) return;
  // The reverse order of AddPattern: the scene lets go of the pattern while the track still holds
  // it.
  state->SyncPatternToScene(track, pattern, true, false);
  holder->RemovePattern(pattern);
  SongSession::instance()->MarkUnsaved();
}

void WriteGeometry(TrackStateInterface* state, const std::shared_ptr<Pattern>& pattern,
                   const Geometry& geometry) {
  Edits().SetPatternGeometry(pattern, geometry.real_pos, geometry.real_dur, geometry.play_pos,
                             geometry.play_dur);
  state->SyncGeometryToPatternItem(pattern);
}

void Repaint(TrackStateInterface* state) {
  // Without a scene the edit still stands and there is just nothing to redraw. Otherwise the whole
  // scene is scheduled for repainting.
  if (state->scene() != nullptr) state->scene()->update();
}

}  // namespace

// A copy by value, so one taken before an edit keeps the old numbers and can serve as the `before`
// of PatternGeometry.
Geometry GeometryOf(const Pattern& pattern) {
  return Geometry{pattern.real_pos(), pattern.real_dur(), pattern.play_pos(), pattern.play_dur()};
}

QUndoCommand* TrackChange(TrackStateInterface* state, const std::shared_ptr<Track>& track,
                          bool removed, int index, QUndoCommand* parent) {
  auto insert = [state, track, index] { InsertTrack(state, track, index); };
  auto remove = [state, track] { RemoveTrack(state, track); };
  // The same two closures, swapped by `removed`. With removed true and index 2, redo takes out the
  // track wherever it then is, and undo puts it back at 2; the index matters only for inserting.
  return removed ? new Step(parent, remove, insert) : new Step(parent, insert, remove);
}

QUndoCommand* PatternChange(TrackStateInterface* state, const std::shared_ptr<Track>& track,
                            const std::shared_ptr<Pattern>& pattern, bool exists,
                            QUndoCommand* parent) {
  auto add = [state, track, pattern] { AddPattern(state, track, pattern); };
  auto remove = [state, track, pattern] { RemovePattern(state, track, pattern); };
  return exists ? new Step(parent, remove, add) : new Step(parent, add, remove);
}

QUndoCommand* PatternGeometry(TrackStateInterface* state, const std::shared_ptr<Pattern>& pattern,
                              const Geometry& before, const Geometry& after, QUndoCommand* parent) {
  // Both ends are stored as absolute values, not as a difference, so repeated undo and redo cannot
  // drift: for a play_pos going from 0 to 480, redo writes 480 and undo writes 0.
  return new Step(
      parent, [state, pattern, after] { WriteGeometry(state, pattern, after); },
      [state, pattern, before] { WriteGeometry(state, pattern, before); });
}

QUndoCommand* PatternName(TrackStateInterface* state, const std::shared_ptr<Pattern>& pattern,
                          const QString& before, const QString& after, QUndoCommand* parent) {
  auto write = [state, pattern](const QString& name) {
    Edits().SetPatternName(pattern, name);
    Repaint(state);
  };
  // Each direction holds its own copy of the writer and its name. The old name comes from the
  // caller, so it must be read before the pattern is changed.
  return new Step(
      parent, [write, after] { write(after); }, [write, before] { write(before); });
}

QUndoCommand* PatternMute(TrackStateInterface* state, const std::shared_ptr<Pattern>& pattern,
                          bool before, bool after, QUndoCommand* parent) {
  auto write = [state, pattern](bool mute) {
    Edits().SetPatternMute(pattern, mute);
    Repaint(state);
  };
  return new Step(
      parent, [write, after] { write(after); }, [write, before] { write(before); });
}

void SetSongDuration(int duration) {
  const std::shared_ptr<Work> work = OpenSong();
  if (!work) return;
  // Writes the value as given without comparing it with the current length, so the caller has to
  // pass the longer one.
  work->set_duration(duration);
  SongSession::instance()->MarkUnsaved();
}

}  // namespace cantiva::track_steps
