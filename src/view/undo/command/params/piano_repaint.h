#pragma once

#include "view/undo/command/piano_state_interface.h"

namespace cantiva {

// Repaints the piano roll's whole scene and its view's viewport.
void RepaintPianoRoll(const PianoStateInterface& state);

}  // namespace cantiva
