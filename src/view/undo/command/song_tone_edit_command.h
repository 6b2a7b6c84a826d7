#pragma once

#include "view/undo/command/song_snapshot_command.h"
#include "works/bean/work_structure.h"

namespace cantiva {

// The key list; rap notes follow the key in force at their bar.
class SongToneEditCommand : public SongSnapshotCommand<Tone> {
 public:
  explicit SongToneEditCommand(QUndoCommand* parent = nullptr);

 protected:
  Entries Copy(const TempoMap& lists) const override;
  QString Describe(const Tone& entry) const override;
  void Apply(SongEdits& edits, const Entries& entries) const override;
};

}  // namespace cantiva
