/*
 * Asks the work centre singleton afresh on every call, caching nothing.
 */
#include "models/rendering/current_work.h"

#include "models/work/user_work_center.h"

namespace cantiva {

std::shared_ptr<Work> CurrentRenderingWork() { return UserWorkCenter::instance()->GetCurWork(); }

}  // namespace cantiva
