#pragma once

#include <QString>

namespace cantiva {

class PianoState;

// The lyric dialog of the note menu, window-modal over the roll's view: it shows the lyrics
// from note `first` to the last and spreads the confirmed text over those notes; an empty
// text is refused with an error toast.
void OpenLyricDialog(PianoState* state, const QString& title, int first);

}  // namespace cantiva
