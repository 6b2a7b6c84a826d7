#pragma once

namespace cantiva {

class PianoState;

// Quantize of the roll: the selected notes start on their nearest grid line (halfway goes
// to the earlier one) with their curves, a note running into the next is cut where the next
// begins, and a note under kShortestNoteSeconds anywhere in the pattern is removed, all in
// one step; the toasts tell which happened.
void QuantizeSelectedNotes(PianoState& state);

// Quantize removes notes shorter than this.
inline constexpr double kShortestNoteSeconds = 0.06;

}  // namespace cantiva
