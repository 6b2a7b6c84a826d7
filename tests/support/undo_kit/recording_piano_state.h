#pragma once

#include <QGraphicsScene>
#include <QList>
#include <memory>
#include <utility>

#include "view/undo/command/piano_state_interface.h"

namespace cantiva::test {

// A note item whose preview the test reads and the controller commits.
class FakeNoteItem : public NoteItemInterface {
 public:
  explicit FakeNoteItem(std::shared_ptr<const Note> note) : note_(std::move(note)) {}

  std::shared_ptr<const Note> note() const override { return note_; }
  void BeginPreview() override;
  int preview_pos() const override { return pos_; }
  void set_preview_dur(int dur) override { dur_ = dur; }
  bool previewing() const { return previewing_; }
  int preview_dur() const { return dur_; }

 private:
  std::shared_ptr<const Note> note_;
  bool previewing_ = false;
  int pos_ = 0;
  int dur_ = 0;
};

// The piano roll's controller as the note commands and the clipboard see it, recording every
// call. Open() sets the track and pattern it reports as open; SwitchPattern records the call
// and opens what it is given. Select() makes note items the selection; CommitNotePreviews turns
// a changed preview into a note geometry command, as the real controller does.
class RecordingPianoState : public PianoStateInterface {
 public:
  enum class Kind { kSwitch, kAddItem, kRemoveItem, kSyncItem };
  struct Call {
    Kind kind;
    std::shared_ptr<const SingPattern> pattern;
    std::shared_ptr<const Note> note;
    bool select = false;
  };

  void Open(const std::shared_ptr<const SingTrack>& track,
            const std::shared_ptr<const SingPattern>& pattern);
  QList<Call> Calls(Kind kind) const;

  std::shared_ptr<const SingTrack> track() const override { return track_; }
  std::shared_ptr<const SingPattern> pattern() const override { return pattern_; }
  bool HasPattern() const override { return pattern_ != nullptr; }
  int SceneTickToNote(int tick) const override;
  void SwitchPattern(const std::shared_ptr<const SingTrack>& track,
                     const std::shared_ptr<const SingPattern>& pattern) override;
  void AddNoteItem(const std::shared_ptr<const Note>& note, bool select) override;
  void RemoveNoteItem(const std::shared_ptr<const Note>& note) override;
  void SyncNoteGeometryToItem(const std::shared_ptr<const Note>& note) override;
  QList<NoteItemInterface*> SelectedNoteItems() const override;
  void CommitNotePreviews(bool carry_curves, bool label, QUndoCommand* parent, bool push) override;
  // Items for these notes of the open pattern become the selection.
  void Select(const QList<std::shared_ptr<const Note>>& notes);
  QGraphicsScene* scene() const override { return &scene_; }
  QWidget* widget() const override { return nullptr; }

  QList<Call> calls;

 private:
  std::shared_ptr<const SingTrack> track_;
  std::shared_ptr<const SingPattern> pattern_;
  QList<std::shared_ptr<FakeNoteItem>> selected_;
  mutable QGraphicsScene scene_;
};

}  // namespace cantiva::test
