/*
 * Copies the song's marks into snapshots, names them in the history by their text, and writes a
 * snapshot back as the whole list.
 */
#include "view/undo/command/song_mark_edit_cmd.h"

namespace cantiva {

// No text is set here, so the entry stays unnamed until RecordData builds one, such as 编辑标记(A,B).
SongMarkEditCmd::SongMarkEditCmd(QUndoCommand* parent)
    : SongSnapshotCommand(parent, /*need_shut_down_ai=*/false, /*need_shut_down_play=*/false,
                          QStringLiteral("编辑标记")) {}

SongMarkEditCmd::Entries SongMarkEditCmd::Copy(const TempoMap& lists) const {
  Entries entries;
  for (int index = 0; index < lists.MarkSize(); ++index) {
    const auto entry = lists.GetMarkByIndex(index);
    entries.append(std::make_shared<SongMark>(entry->pos(), entry->mark()));
  }
  return entries;
}

QString SongMarkEditCmd::Describe(const SongMark& entry) const { return entry.mark(); }

void SongMarkEditCmd::Apply(SongEdits& edits, const Entries& entries) const {
  edits.SetMarks(entries);
}

}  // namespace cantiva
