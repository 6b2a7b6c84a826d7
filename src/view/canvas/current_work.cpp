/*
 * Fetches the open song from the work center anew on each call, caching nothing.
 */
#include "view/canvas/current_work.h"

#include "models/work/user_work_center.h"

namespace cantiva::canvas {

std::shared_ptr<const Work> CurrentWork() { return UserWorkCenter::instance()->GetCurWork(); }

}  // namespace cantiva::canvas
