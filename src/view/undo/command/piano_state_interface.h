#pragma once

#include <memory>

#include "works/bean/note/note.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"

class QGraphicsScene;
class QWidget;

namespace cantiva {

// What the note commands need of the piano roll's controller: the track and pattern open in
// it, reopening a pattern, and the note items of the open pattern. The controller implements
// it, so a command is built with the controller itself.
class PianoStateInterface {
 public:
  virtual ~PianoStateInterface() = default;

  virtual std::shared_ptr<SingTrack> track() const = 0;
  // Null when no pattern is open.
  virtual std::shared_ptr<SingPattern> pattern() const = 0;
  // Opens that track and pattern in the roll (items rebuilt, viewport restored).
  virtual void SwitchPattern(const std::shared_ptr<SingTrack>& track,
                             const std::shared_ptr<SingPattern>& pattern) = 0;
  // Creates the note's item unless it exists, syncs its geometry and selects it when asked.
  virtual void AddNoteItem(const std::shared_ptr<Note>& note, bool select) = 0;
  virtual void RemoveNoteItem(const std::shared_ptr<Note>& note) = 0;
  // Re-syncs the item's geometry and lyric from the note.
  virtual void SyncNoteGeometryToItem(const std::shared_ptr<Note>& note) = 0;
  // The roll's scene and view, repainted by the commands; either may be null.
  virtual QGraphicsScene* scene() const = 0;
  virtual QWidget* widget() const = 0;
};

}  // namespace cantiva
