/*
 * Chooses the step and raises it to at least 1, because callers divide by it.
 */
#include "view/canvas/grid_step.h"

#include <algorithm>

namespace cantiva::canvas {

int GridStep(const Work& work, const std::shared_ptr<const Beat>& beat, bool beat_grid) {
  return std::max(1, beat_grid ? work.GetPerBeatTicks(beat) : work.GetCellTicks(beat));
}

}  // namespace cantiva::canvas
