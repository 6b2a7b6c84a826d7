#pragma once

#include <QList>
#include <memory>

class QUndoCommand;

namespace cantiva {

class SingPattern;

// Where a move took notes: the stretch [old_start, old_end) of the pattern they covered and
// the one [new_start, new_end) they cover now, in ticks from the pattern's start.
struct CurveMove {
  int old_start = 0;
  int old_end = 0;
  int new_start = 0;
  int new_end = 0;
};

// Carries a pattern's pitch, power and volume curves along with moved notes: appends to
// `parent` one curve command over every tick the moves read or write. Its redo takes the
// moves in their order: each clears its old stretch and writes that stretch's values as they
// were before the step from new_start on (its old length), the pitch values raised by
// `pitch_delta` (unset values stay unset); its undo gives back the values of the whole span.
// A move with an empty or negative stretch carries nothing; when none carries anything,
// nothing is appended.
void AppendCurveShift(const std::shared_ptr<const SingPattern>& pattern,
                      const QList<CurveMove>& moves, int pitch_delta, QUndoCommand* parent);

}  // namespace cantiva
