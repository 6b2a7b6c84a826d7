#pragma once

#include <QString>

#include "view/undo/command/piano_undo_cmd.h"

namespace cantiva {

// Changes a note's lyric and pronunciation; the validity codes and the note order stay.
class NoteLyricCmd : public PianoUndoCmd {
 public:
  NoteLyricCmd(PianoStateInterface* state, std::shared_ptr<const Note> note,
               QUndoCommand* parent = nullptr);

  void SetBefore(const QString& lyric, const QString& pronouncing);
  void SetAfter(const QString& lyric, const QString& pronouncing);

 protected:
  void Apply(SongEdits& edits, bool forward) override;

 private:
  struct Lyric {
    QString lyric;
    QString pronouncing;
  };
  Lyric before_;
  Lyric after_;
};

}  // namespace cantiva
