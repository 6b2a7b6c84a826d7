/*
 * Supplies the snapshot base with the steps that belong to the key list: copying it out of the
 * song, naming one entry for the history and writing a whole list back through SongEdits.
 */
#include "view/undo/command/song_tone_edit_command.h"

namespace cantiva {

SongToneEditCommand::SongToneEditCommand(QUndoCommand* parent)
    : SongSnapshotCommand(parent, /*need_shut_down_ai=*/false, /*need_shut_down_play=*/false,
                          QStringLiteral("编辑调号")) {
  setText(QStringLiteral("编辑调号"));
}

SongToneEditCommand::Entries SongToneEditCommand::Copy(const TempoMap& lists) const {
  Entries entries;
  // Each entry is rebuilt as a new Tone, so a later change to the song's own objects cannot alter
  // the snapshot.
  for (int index = 0; index < lists.ToneSize(); ++index) {
    const auto entry = lists.GetToneByIndex(index);
    entries.append(std::make_shared<Tone>(entry->bar_index(), entry->tone()));
  }
  return entries;
}

QString SongToneEditCommand::Describe(const Tone& entry) const { return entry.tone(); }

void SongToneEditCommand::Apply(SongEdits& edits, const Entries& entries) const {
  edits.SetTones(entries);
}

}  // namespace cantiva
