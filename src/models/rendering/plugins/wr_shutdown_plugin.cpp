/*
 * Drops queued and running fragments for one track, for one pattern or for everything, depending
 * on which ids the parameters hold. A targeted request filters the containers and returns early.
 * Only the request without a target raises the interrupt flag.
 */
#include "models/rendering/plugins/wr_shutdown_plugin.h"

#include <functional>

#include "models/rendering/work_rendering_keys.h"
#include "models/util/model_log.h"

namespace cantiva {

namespace {

// Doubles as the mark for a missing parameter, so an explicit -1 also means no target.
constexpr int64_t kNoTarget = -1;

// A value that is present but not convertible to a number comes out as 0, which counts as a
// target.
int64_t TargetOf(const QMap<QString, QVariant>& parameters, const char* key) {
  return parameters.contains(key) ? parameters.value(key).toLongLong() : kNoTarget;
}

// Filters queues and running maps with the same test, so a fragment is dropped at whichever stage
// it waits or runs. The test dereferences each entry, so none may be null.
void RemoveWhere(WaitQueues& wait_queues, RunningTaskMaps& running_task_maps,
                 const std::function<bool(const FragmentFeature&)>& targeted) {
  for (FragmentList& queue : wait_queues) {
    queue.removeIf([&](const auto& fragment) { return targeted(*fragment); });
  }
  for (RunningTaskMap& running : running_task_maps) {
    running.removeIf([&](const auto& entry) { return targeted(*entry.value()); });
  }
}

}  // namespace

void WRShutdownPlugin::Shutdown(const QMap<QString, QVariant>& parameters, WaitQueues& wait_queues,
                                RunningTaskMaps& running_task_maps,
                                std::atomic<bool>& interrupt_flag) {
  const int64_t track = TargetOf(parameters, rendering_keys::kTargetTrackId);
  const int64_t pattern = TargetOf(parameters, rendering_keys::kTargetPatternId);
  // The track is tested first: when both ids are given, the pattern id is ignored.
  if (track != kNoTarget) {
    RemoveWhere(wait_queues, running_task_maps, [track](const FragmentFeature& fragment) {
      return fragment.get_pattern_id().track_id.track_ptr_id == track;
    });
    MODEL_LOG(INFO, LOG_CAT_RENDERING) << "开始打断任务：打断指定Track：" << track;
    return;
  }
  if (pattern != kNoTarget) {
    RemoveWhere(wait_queues, running_task_maps, [pattern](const FragmentFeature& fragment) {
      return fragment.get_pattern_id().pattern_ptr_id == pattern;
    });
    MODEL_LOG(INFO, LOG_CAT_RENDERING) << "开始打断任务：打断指定Pattern：" << pattern;
    return;
  }
  // Set before the containers are emptied, and not reset here.
  interrupt_flag.exchange(true);
  for (FragmentList& queue : wait_queues) queue.clear();
  for (RunningTaskMap& running : running_task_maps) running.clear();
  MODEL_LOG(INFO, LOG_CAT_RENDERING) << "开始打断任务：打断全部";
}

}  // namespace cantiva
