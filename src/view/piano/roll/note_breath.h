#pragma once

namespace cantiva {

class PianoState;
class SingNoteItem;

// A breath in front of a note: up to kLongestBreathSeconds, ending where the note starts and
// beginning no earlier than kBreathAfterPreviousSeconds after the previous note's start (or
// at the pattern's start for the first note); refused with a toast when less than
// kShortestBreathSeconds fits. Adds the breath when the note has none and removes it
// otherwise, as one step.
void AddOrDeleteBreath(PianoState& state, SingNoteItem* item);

inline constexpr double kLongestBreathSeconds = 0.3;
inline constexpr double kShortestBreathSeconds = 0.15;
inline constexpr double kBreathAfterPreviousSeconds = 0.15;

}  // namespace cantiva
