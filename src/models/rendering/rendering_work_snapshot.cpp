/*
 * Copies the current work for a request, and brings later changes back to the live work through
 * the application object's event queue. The snapshot keeps the live work only as a weak pointer,
 * so a change still queued when that work is gone does nothing.
 */
#include "models/rendering/rendering_work_snapshot.h"

#include <QCoreApplication>

#include "models/work/user_work_center.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/work.h"

namespace cantiva {

std::shared_ptr<const RenderingWorkSnapshot> RenderingWorkSnapshot::Take(bool clears_dirty_flags) {
  const std::shared_ptr<const Work> live = UserWorkCenter::instance()->GetCurWork();
  if (!live) return nullptr;
  live->ResetParams();
  auto snapshot = std::make_shared<RenderingWorkSnapshot>();
  snapshot->work = live->Clone();
  snapshot->live = live;
  // Cleared only after the clone, so that the copy keeps the flags as they were; just the patterns
  // that were dirty are listed for setting again.
  if (clears_dirty_flags) {
    for (const auto& pattern : live->GetAllSingPattern()) {
      if (!pattern->dirty()) continue;
      pattern->set_dirty(false);
      snapshot->cleared_dirty.append(pattern->pattern_id());
    }
  }
  return snapshot;
}

void PostToLivePattern(const std::weak_ptr<const Work>& live, const PatternID& id,
                       std::function<void(const SingPattern&)> change) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [live, id, change = std::move(change)] {
        // The locked pointer keeps the work alive until the change has run.
        const std::shared_ptr<const Work> work = live.lock();
        if (!work) return;
        if (const auto pattern =
                std::dynamic_pointer_cast<const SingPattern>(work->GetPattern(id))) {
          change(*pattern);
        }
      },
      Qt::QueuedConnection);
}

}  // namespace cantiva
