#pragma once

#include <QGraphicsScene>
#include <QList>
#include <memory>

#include "view/undo/command/piano_state_interface.h"

namespace cantiva::test {

// The piano roll's controller as the note commands see it, recording every call. Open()
// sets the track and pattern it reports as open; SwitchPattern records the call and opens
// what it is given.
class RecordingPianoState : public PianoStateInterface {
 public:
  enum class Kind { kSwitch, kAddItem, kRemoveItem, kSyncItem };
  struct Call {
    Kind kind;
    std::shared_ptr<SingPattern> pattern;
    std::shared_ptr<Note> note;
    bool select = false;
  };

  void Open(const std::shared_ptr<SingTrack>& track, const std::shared_ptr<SingPattern>& pattern);
  QList<Call> Calls(Kind kind) const;

  std::shared_ptr<SingTrack> track() const override { return track_; }
  std::shared_ptr<SingPattern> pattern() const override { return pattern_; }
  void SwitchPattern(const std::shared_ptr<SingTrack>& track,
                     const std::shared_ptr<SingPattern>& pattern) override;
  void AddNoteItem(const std::shared_ptr<Note>& note, bool select) override;
  void RemoveNoteItem(const std::shared_ptr<Note>& note) override;
  void SyncNoteGeometryToItem(const std::shared_ptr<Note>& note) override;
  QGraphicsScene* scene() const override { return &scene_; }
  QWidget* widget() const override { return nullptr; }

  QList<Call> calls;

 private:
  std::shared_ptr<SingTrack> track_;
  std::shared_ptr<SingPattern> pattern_;
  mutable QGraphicsScene scene_;
};

}  // namespace cantiva::test
