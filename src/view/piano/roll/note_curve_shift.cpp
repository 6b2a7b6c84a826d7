#include "view/piano/roll/note_curve_shift.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "view/piano/roll/roll_units.h"
#include "view/undo/command/params/segment_command.h"
#include "works/bean/curve/curve_container.h"
#include "works/bean/curve/curve_type.h"
#include "works/bean/pattern/sing_pattern.h"

namespace cantiva {

namespace {

bool Carries(const CurveMove& move) {
  return move.old_start >= 0 && move.old_start < move.old_end && move.new_start >= 0 &&
         move.new_start < move.new_end;
}

// The end of what the move writes: its old length from the new start.
int WrittenEnd(const CurveMove& move) { return move.new_start + move.old_end - move.old_start; }

// Unsets the values of [from, from + length) that [kept, kept + kept_length) does not cover.
void ClearOutside(QList<float>& list, int from, int length, int kept, int kept_length) {
  const auto clear = [&](int begin, int end) {
    if (begin < end) std::fill(list.begin() + begin, list.begin() + end, -1.0f);
  };
  clear(from, std::min(from + length, kept));
  clear(std::max(from, kept + kept_length), from + length);
}

// Applies the moves in turn to one list of `after`, reading the values they carry from
// `before`, the same stretch as it was. Both start at the span's first tick.
void ShiftList(const CurveContainer& before, CurveContainer& after, int type,
               const QList<CurveMove>& moves, int first, int pitch_delta) {
  const QList<float>& source = before.Curve(type);
  const bool raises = type == static_cast<int>(CurveType::kPitch) && pitch_delta != 0;
  // Taken at the first write, since taking it copies the list `after` still shares.
  QList<float>* target = nullptr;
  for (const CurveMove& move : moves) {
    const int from = move.old_start - first;
    const int to = move.new_start - first;
    const int length = move.old_end - move.old_start;
    // A list not yet written holds the old values, so a move onto its own stretch that
    // raises nothing would write them again.
    if (target == nullptr && to == from && !raises) continue;
    if (target == nullptr) target = &after.Curve(type);
    const int carried = std::clamp(static_cast<int>(source.size()) - from, 0, length);
    // What the moved values do not overwrite of the old stretch is left unset.
    ClearOutside(*target, from, length, to, carried);
    const auto values = source.cbegin() + from;
    if (raises) {
      std::transform(values, values + carried, target->begin() + to, [pitch_delta](float value) {
        return value >= 0 && value <= roll::kHighestPitch ? value + pitch_delta : value;
      });
    } else {
      std::copy(values, values + carried, target->begin() + to);
    }
  }
}

// Whether every value of [start, end) of the three curves is unset, as it is on notes whose
// curves nobody edited: moving those changes none of them.
bool AllUnset(const CurveContainer& curves, int start, int end) {
  for (int type = 0; type < kCurveTypeCount; ++type) {
    const QList<float>& values = curves.Curve(type);
    const auto begin = values.cbegin() + std::clamp<qsizetype>(start, 0, values.size());
    const auto stop = values.cbegin() + std::clamp<qsizetype>(end, 0, values.size());
    if (std::any_of(begin, stop, [](float value) { return value != -1.0f; })) return false;
  }
  return true;
}

}  // namespace

void AppendCurveShift(const std::shared_ptr<const SingPattern>& pattern,
                      const QList<CurveMove>& moves, int pitch_delta, QUndoCommand* parent) {
  if (pattern == nullptr) return;
  QList<CurveMove> carried;
  int first = std::numeric_limits<int>::max();
  int last = std::numeric_limits<int>::min();
  for (const CurveMove& move : moves) {
    if (!Carries(move)) continue;
    carried.append(move);
    first = std::min({first, move.old_start, move.new_start});
    last = std::max({last, move.old_end, WrittenEnd(move)});
  }
  if (carried.isEmpty() || AllUnset(std::as_const(*pattern->curves()), first, last)) return;
  // The values as they are, cut at the pattern's end; the moved values may reach past it,
  // where the notes lengthen the pattern first.
  const std::shared_ptr<CurveContainer> before = pattern->GetCurves(first, last - first);
  if (before == nullptr) return;
  const int span = last - first;
  auto after =
      before->Size() == span ? std::make_shared<CurveContainer>(before) : before->Window(0, span);
  for (int type = 0; type < kCurveTypeCount; ++type) {
    ShiftList(*before, *after, type, carried, first, pitch_delta);
  }
  new SegmentCommand(pattern, before, std::move(after), first, parent);
}

}  // namespace cantiva
