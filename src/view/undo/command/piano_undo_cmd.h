#pragma once

#include <memory>

#include "view/undo/command/cv_undo_cmd.h"
#include "view/undo/command/piano_state_interface.h"
#include "works/bean/note/note.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"

namespace cantiva {

class SongEdits;

// Base of the note commands: an edit of notes of the pattern open in the piano roll when the
// command was made (note() is the first of them). Applying or reverting it makes synthesis stale
// but lets playback run. Both directions first bring the roll back to the command's track and
// pattern and have the track view select that pattern, so an undo made while another pattern is
// open shows its effect; the song is then written through SongEdits, which marks the pattern dirty.
//
// The command keeps its note, track and pattern alive while it is on the stack. It takes its
// track and pattern from the roll it is made with and keeps no pointer to the roll: it brings
// back and updates the roll in use when it runs (none: the song alone is written).
class PianoUndoCmd : public CvUndoCmd {
 public:
  PianoUndoCmd(const PianoStateInterface& state, std::shared_ptr<const Note> note,
               QUndoCommand* parent);

  // The roll in use now, or null.
  static PianoStateInterface* state() { return PianoStateInterface::Current(); }
  const std::shared_ptr<const SingTrack>& track() const { return track_; }
  const std::shared_ptr<const SingPattern>& pattern() const { return pattern_; }
  const std::shared_ptr<const Note>& note() const { return note_; }

  void undo() override;
  void redo() override;

 protected:
  // The note command's own step, after the roll was brought back to its pattern.
  virtual void Apply(SongEdits& edits, bool forward) = 0;
  void RepaintScene() const;

 private:
  void Run(bool forward);

  std::shared_ptr<const SingTrack> track_;
  std::shared_ptr<const SingPattern> pattern_;
  std::shared_ptr<const Note> note_;
};

}  // namespace cantiva
