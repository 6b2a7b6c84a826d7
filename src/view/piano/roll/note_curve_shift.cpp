#include "view/piano/roll/note_curve_shift.h"

#include "view/piano/roll/roll_units.h"
#include "view/undo/command/params/segment_command.h"
#include "works/bean/curve/curve_container.h"
#include "works/bean/curve/curve_type.h"
#include "works/bean/pattern/sing_pattern.h"

namespace cantiva {

namespace {

std::shared_ptr<CurveContainer> RaisedPitch(const std::shared_ptr<CurveContainer>& curves,
                                            int pitch_delta) {
  if (curves == nullptr) return nullptr;
  auto moved = std::make_shared<CurveContainer>(curves);
  for (float& value : moved->Curve(static_cast<int>(CurveType::kPitch))) {
    if (value >= 0 && value <= roll::kHighestPitch) value += pitch_delta;
  }
  return moved;
}

}  // namespace

void AppendCurveShift(const std::shared_ptr<SingPattern>& pattern, int old_start, int old_end,
                      int new_start, int new_end, int pitch_delta, QUndoCommand* parent) {
  if (old_start >= old_end || pattern == nullptr || old_start < 0 || new_start < 0 ||
      new_start >= new_end) {
    return;
  }
  const std::shared_ptr<CurveContainer> old_span =
      pattern->GetCurves(old_start, old_end - old_start);
  const std::shared_ptr<CurveContainer> moved = RaisedPitch(old_span, pitch_delta);
  // Notes that keep their place (a transposition) take their curves over the same span: the
  // raised curves overwrite it whole, so there is nothing to clear first.
  if (new_start == old_start && new_end == old_end) {
    new SegmentCommand(pattern, old_span, moved, old_start, parent);
    return;
  }
  auto cleared = std::make_shared<CurveContainer>(old_end - old_start);
  const std::shared_ptr<CurveContainer> new_span =
      pattern->GetCurves(new_start, new_end - new_start);
  new SegmentCommand(pattern, old_span, cleared, old_start, parent);
  new SegmentCommand(pattern, new_span, moved, new_start, parent);
}

}  // namespace cantiva
