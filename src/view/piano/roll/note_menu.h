#pragma once

namespace cantiva {

class CvMenu;
class PianoState;
class SingNoteItem;

// The context menu of a note: the clipboard's operations, quantize, the breath of a lone
// selected note, the lyric dialog for all notes or from this one, and an octave up or down.
// The menu has no parent and deletes itself when it closes.
CvMenu* MakeNoteMenu(PianoState* state, SingNoteItem* item);

}  // namespace cantiva
