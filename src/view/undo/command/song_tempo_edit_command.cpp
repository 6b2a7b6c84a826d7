/*
 * Snapshots the song's tempo list and writes it back whole; unlike the time-signature and mark
 * commands, it asks for both synthesis and playback to be shut down.
 */
#include "view/undo/command/song_tempo_edit_command.h"

#include "view/undo/command/history_number.h"

namespace cantiva {

SongTempoEditCommand::SongTempoEditCommand(QUndoCommand* parent)
    : SongSnapshotCommand(parent, /*need_shut_down_ai=*/true, /*need_shut_down_play=*/true,
                          QStringLiteral("编辑速度")) {
  // RecordData replaces this bare text: with after tempos of 120 and 90 recorded, the history
  // shows both in parentheses behind the word.
  setText(QStringLiteral("编辑速度"));
}

SongTempoEditCommand::Entries SongTempoEditCommand::Copy(const TempoMap& lists) const {
  Entries entries;
  for (int index = 0; index < lists.TempoSize(); ++index) {
    const auto entry = lists.GetTempoByIndex(index);
    entries.append(std::make_shared<Tempo>(entry->pos(), entry->tempo()));
  }
  return entries;
}

QString SongTempoEditCommand::Describe(const Tempo& entry) const {
  return HistoryNumber(entry.tempo());
}

void SongTempoEditCommand::Apply(SongEdits& edits, const Entries& entries) const {
  // A side that was never recorded arrives here as an empty list.
  edits.SetTempos(entries);
}

}  // namespace cantiva
