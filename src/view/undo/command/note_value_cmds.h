#pragma once

#include "view/undo/command/piano_undo_cmd.h"

namespace cantiva {

// A change of one number of a note (its user consonant length, user breath length or tone).
class NoteValueCmd : public PianoUndoCmd {
 public:
  void SetBefore(int value) { before_ = value; }
  void SetAfter(int value) { after_ = value; }

 protected:
  using PianoUndoCmd::PianoUndoCmd;

  void Apply(SongEdits& edits, bool forward) override;
  virtual void Write(SongEdits& edits, int value) = 0;

 private:
  int before_ = 0;
  int after_ = 0;
};

// The user consonant length in ticks; writing it also resets the note's rap control pair.
class NoteConsonantCmd : public NoteValueCmd {
 public:
  NoteConsonantCmd(PianoStateInterface* state, std::shared_ptr<const Note> note,
                   QUndoCommand* parent = nullptr);

 protected:
  void Write(SongEdits& edits, int value) override;
};

// The user breath length in ticks.
class NoteSpCmd : public NoteValueCmd {
 public:
  NoteSpCmd(PianoStateInterface* state, std::shared_ptr<const Note> note,
            QUndoCommand* parent = nullptr);

 protected:
  void Write(SongEdits& edits, int value) override;
};

// The note's tone number.
class NoteToneCmd : public NoteValueCmd {
 public:
  NoteToneCmd(PianoStateInterface* state, std::shared_ptr<const Note> note,
              QUndoCommand* parent = nullptr);

 protected:
  void Write(SongEdits& edits, int value) override;
};

}  // namespace cantiva
