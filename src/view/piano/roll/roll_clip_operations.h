#pragma once

#include "view/undo/clipboard/cv_clip_board.h"

namespace cantiva {

class PianoState;

// What the roll does when the clipboard asks the focused piano roll to act: cut, copy,
// paste, clone, delete and split the selected notes (failures shown as toasts), select all
// notes or none. Requests for another area are ignored.
void RunClipOperation(PianoState* state, CvClipBoard::FocusType focus,
                      CvClipBoard::OperateType operate);

}  // namespace cantiva
