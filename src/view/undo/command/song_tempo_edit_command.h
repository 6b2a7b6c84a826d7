#pragma once

#include "view/undo/command/song_snapshot_command.h"
#include "works/bean/work_structure.h"

namespace cantiva {

// The tempo list; applying or reverting it pauses playback and interrupts synthesis.
class SongTempoEditCommand : public SongSnapshotCommand<Tempo> {
 public:
  explicit SongTempoEditCommand(QUndoCommand* parent = nullptr);

 protected:
  Entries Copy(const TempoMap& lists) const override;
  QString Describe(const Tempo& entry) const override;
  void Apply(SongEdits& edits, const Entries& entries) const override;
};

}  // namespace cantiva
