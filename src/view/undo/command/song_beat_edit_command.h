/*
 * Ties the snapshot command to Beat entries, so one undo step restores the complete time-signature
 * list.
 */
#pragma once

#include "view/undo/command/song_snapshot_command.h"
#include "works/bean/work_structure.h"

namespace cantiva {

// The time-signature list.
class SongBeatEditCommand : public SongSnapshotCommand<Beat> {
 public:
  explicit SongBeatEditCommand(QUndoCommand* parent = nullptr);

 protected:
  Entries Copy(const TempoMap& lists) const override;
  // Gives x/y, so an x of 3 and a y of 4 read as 3/4.
  QString Describe(const Beat& entry) const override;
  void Apply(SongEdits& edits, const Entries& entries) const override;
};

}  // namespace cantiva
