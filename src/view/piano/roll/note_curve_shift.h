#pragma once

#include <memory>

class QUndoCommand;

namespace cantiva {

class SingPattern;

// Carries a pattern's pitch, power and volume curves along with moved notes: appends to
// `parent` one curve command that clears the old span [old_start, old_end) and one that
// writes its values from new_start, the pitch values raised by `pitch_delta` (unset values
// stay unset). Positions are ticks from the pattern's start; an empty or negative span
// appends nothing.
void AppendCurveShift(const std::shared_ptr<SingPattern>& pattern, int old_start, int old_end,
                      int new_start, int new_end, int pitch_delta, QUndoCommand* parent);

}  // namespace cantiva
