#pragma once

#include <QList>
#include <memory>

#include "view/undo/command/live_view.h"
#include "works/bean/note/note.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"

class QGraphicsScene;
class QUndoCommand;
class QWidget;

namespace cantiva {

// A note's item in the piano roll as the clipboard uses it: the note, and a preview of new
// values that the controller's CommitNotePreviews turns into note commands.
class NoteItemInterface {
 public:
  virtual ~NoteItemInterface() = default;

  virtual std::shared_ptr<const Note> note() const = 0;
  // Copies the note's values into the preview, once.
  virtual void BeginPreview() = 0;
  virtual int preview_pos() const = 0;
  virtual void set_preview_dur(int dur) = 0;
};

// What the note, curve and clipboard commands need of the piano roll's controller: the track
// and pattern open in it, reopening a pattern, and the note items of the open pattern. The
// controller implements it, so a command is built with the controller itself; when it runs, a
// command asks the roll in use (Current()) to show its effect.
class PianoStateInterface : public LiveView<PianoStateInterface> {
 public:
  virtual ~PianoStateInterface() = default;

  virtual std::shared_ptr<const SingTrack> track() const = 0;
  // Null when no pattern is open.
  virtual std::shared_ptr<const SingPattern> pattern() const = 0;
  virtual bool HasPattern() const = 0;
  // The song tick relative to the open pattern's real_pos.
  virtual int SceneTickToNote(int tick) const = 0;
  // Opens that track and pattern in the roll (items rebuilt, viewport restored).
  virtual void SwitchPattern(const std::shared_ptr<const SingTrack>& track,
                             const std::shared_ptr<const SingPattern>& pattern) = 0;
  // Creates the note's item unless it exists, syncs its geometry and selects it when asked.
  virtual void AddNoteItem(const std::shared_ptr<const Note>& note, bool select) = 0;
  virtual void RemoveNoteItem(const std::shared_ptr<const Note>& note) = 0;
  // Re-syncs the item's geometry and lyric from the note.
  virtual void SyncNoteGeometryToItem(const std::shared_ptr<const Note>& note) = 0;
  // The same for many notes of one step; a controller that can do better than one note at a
  // time (one selection signal for all of them, say) does it here.
  virtual void AddNoteItems(const QList<std::shared_ptr<const Note>>& notes, bool select) {
    for (const auto& note : notes) AddNoteItem(note, select);
  }
  virtual void RemoveNoteItems(const QList<std::shared_ptr<const Note>>& notes) {
    for (const auto& note : notes) RemoveNoteItem(note);
  }
  virtual void SyncNoteItems(const QList<std::shared_ptr<const Note>>& notes) {
    for (const auto& note : notes) SyncNoteGeometryToItem(note);
  }
  // The selected note items in the order the scene lists them.
  virtual QList<NoteItemInterface*> SelectedNoteItems() const = 0;
  // Turns every note item's preview into note commands under `parent` (`carry_curves`: the
  // curves move along with moved notes; `label`: the items give the parent its history
  // text). With `push` the parent is pushed when it has children and deleted otherwise.
  virtual void CommitNotePreviews(bool carry_curves, bool label, QUndoCommand* parent,
                                  bool push) = 0;
  // The roll's scene and view, repainted by the commands; either may be null.
  virtual QGraphicsScene* scene() const = 0;
  virtual QWidget* widget() const = 0;
};

}  // namespace cantiva
