/*
 * Stores a note's lyric and pronunciation as a pair for each side, so that undo never mixes an old
 * lyric with a new pronunciation. Apply writes the pair to the song first, then syncs the note's
 * item if a roll exists.
 */
#include "view/undo/command/note_lyric_cmd.h"

#include "view/edit/session/song_edits.h"

namespace cantiva {

NoteLyricCmd::NoteLyricCmd(PianoStateInterface* state, std::shared_ptr<const Note> note,
                           QUndoCommand* parent)
    : PianoUndoCmd(*state, std::move(note), parent) {}

void NoteLyricCmd::SetBefore(const QString& lyric, const QString& pronouncing) {
  before_ = {lyric, pronouncing};
}

void NoteLyricCmd::SetAfter(const QString& lyric, const QString& pronouncing) {
  after_ = {lyric, pronouncing};
}

void NoteLyricCmd::Apply(SongEdits& edits, bool forward) {
  const Lyric& lyric = forward ? after_ : before_;
  edits.SetNoteLyric(pattern(), note(), lyric.lyric, lyric.pronouncing);
  if (PianoStateInterface* roll = state()) roll->SyncNoteGeometryToItem(note());
}

}  // namespace cantiva
