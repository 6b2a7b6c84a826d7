#pragma once

#include <QString>
#include <QUndoCommand>
#include <memory>

#include "view/undo/command/track_state_interface.h"
#include "works/bean/pattern/pattern.h"
#include "works/bean/track/pattern_track.h"
#include "works/bean/track/track.h"

namespace cantiva {

// The undoable steps the track view builds, each created as a child of `parent` (or alone
// without one) and applied only when its parent is pushed. These are the one place where the
// track view names its commands, so swapping a step for a fuller command touches nothing else.
namespace track_steps {

struct Geometry {
  int real_pos = 0;
  int real_dur = 0;
  int play_pos = 0;
  int play_dur = 0;

  bool operator==(const Geometry&) const = default;
};

Geometry GeometryOf(const Pattern& pattern);

// Inserts the track at `index` (redo) or, with `removed`, takes the track at `index` out.
QUndoCommand* TrackChange(TrackStateInterface* state, const std::shared_ptr<Track>& track,
                          bool removed, int index, QUndoCommand* parent);
// With `exists` the redo takes the pattern off the track, otherwise it adds it there.
QUndoCommand* PatternChange(TrackStateInterface* state, const std::shared_ptr<Track>& track,
                            const std::shared_ptr<Pattern>& pattern, bool exists,
                            QUndoCommand* parent);
QUndoCommand* PatternGeometry(TrackStateInterface* state, const std::shared_ptr<Pattern>& pattern,
                              const Geometry& before, const Geometry& after, QUndoCommand* parent);
QUndoCommand* PatternName(TrackStateInterface* state, const std::shared_ptr<Pattern>& pattern,
                          const QString& before, const QString& after, QUndoCommand* parent);
QUndoCommand* PatternMute(TrackStateInterface* state, const std::shared_ptr<Pattern>& pattern,
                          bool before, bool after, QUndoCommand* parent);

// Lengthens the open song to `duration` ticks; no undo step (the song never shrinks back).
void SetSongDuration(int duration);

}  // namespace track_steps
}  // namespace cantiva
