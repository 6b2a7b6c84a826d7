/*
 * Appends a fragment to the wait queue of its task type after two checks: it must still lack a
 * reply, and no fragment with the same hash id may wait or run under that type. Hash ids are
 * compared instead of objects, so a re-cut but unchanged fragment is not queued beside its
 * predecessor.
 */
#include "models/rendering/plugins/wr_enqueue_task_plugin.h"

#include <algorithm>

#include "models/rendering/plugins/wr_cached_plugin.h"
#include "models/util/model_log.h"

namespace cantiva {

void WREnqueueTaskPlugin::EmitFragmentToTaskQueue(
    const work_rendering::WRTaskType& type, WaitQueues& wait_queues,
    RunningTaskMaps& running_task_maps, const std::shared_ptr<FragmentFeature>& fragment) {
  const QString type_text = work_rendering::TaskTypeText(type);
  if (IsFragmentComplete(*fragment)) {
    MODEL_LOG(INFO, LOG_CAT_RENDERING)
        << "Fragment " << fragment->GetHashId() << " 已完成：" << type_text;
    return;
  }
  // Only this type's queue and map are searched, so the same hash may still be pending under
  // another type.
  if (IsContainsTaskByHash(type, wait_queues, running_task_maps, fragment, fragment->GetHashId())) {
    MODEL_LOG(INFO, LOG_CAT_RENDERING)
        << "Fragment " << fragment->GetHashId() << " 已存在任务池中：" << type_text;
    return;
  }
  wait_queues[type].append(fragment);
  MODEL_LOG(INFO, LOG_CAT_RENDERING)
      << "Fragment " << fragment->GetHashId() << " 入队：" << type_text;
}

bool WREnqueueTaskPlugin::IsContainsTaskByHash(const work_rendering::WRTaskType& type,
                                               WaitQueues& wait_queues,
                                               RunningTaskMaps& running_task_maps,
                                               const std::shared_ptr<FragmentFeature>& /*fragment*/,
                                               const unsigned long& hash_id) {
  // For a type without an entry, value() yields an empty list and, unlike operator[], does not
  // create one.
  const FragmentList queue = wait_queues.value(type);
  if (std::any_of(queue.begin(), queue.end(),
                  [&](const auto& waiting) { return waiting->GetHashId() == hash_id; })) {
    return true;
  }
  return running_task_maps.value(type).contains(hash_id);
}

}  // namespace cantiva
