/*
 * Supplies the time-signature side of the snapshot command: how entries are copied, worded and
 * written back as a whole list.
 */
#include "view/undo/command/song_beat_edit_command.h"

namespace cantiva {

SongBeatEditCommand::SongBeatEditCommand(QUndoCommand* parent)
    : SongSnapshotCommand(parent, /*need_shut_down_ai=*/false, /*need_shut_down_play=*/false,
                          QStringLiteral("编辑拍号")) {
  // Stands only until RecordData, which replaces it with the word passed above, as in
  // 编辑拍号(4/4,3/4) for two after entries.
  setText(QStringLiteral("编辑节拍"));
}

SongBeatEditCommand::Entries SongBeatEditCommand::Copy(const TempoMap& lists) const {
  Entries entries;
  for (int index = 0; index < lists.BeatSize(); ++index) {
    const auto entry = lists.GetBeatByIndex(index);
    entries.append(std::make_shared<Beat>(entry->bar_index(), entry->x(), entry->y()));
  }
  return entries;
}

QString SongBeatEditCommand::Describe(const Beat& entry) const {
  return QString::number(entry.x()) + "/" + QString::number(entry.y());
}

void SongBeatEditCommand::Apply(SongEdits& edits, const Entries& entries) const {
  edits.SetBeats(entries);
}

}  // namespace cantiva
