/*
 * Binds the snapshot command to SongMark entries, so that undo and redo swap the song's complete
 * list of marks.
 */
#pragma once

#include "view/undo/command/song_snapshot_command.h"
#include "works/bean/work_structure.h"

namespace cantiva {

// The mark list.
class SongMarkEditCmd : public SongSnapshotCommand<SongMark> {
 public:
  explicit SongMarkEditCmd(QUndoCommand* parent = nullptr);

 protected:
  // A copy is built from the entry's position and text.
  Entries Copy(const TempoMap& lists) const override;
  QString Describe(const SongMark& entry) const override;
  void Apply(SongEdits& edits, const Entries& entries) const override;
};

}  // namespace cantiva
