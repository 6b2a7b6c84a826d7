#pragma once

#include "models/rendering/rendering_shared_state.h"

namespace cantiva {

// Queues fragments for a task type, never twice and never when complete.
class WREnqueueTaskPlugin : public WRPluginInterface {
 public:
  static constexpr char kKey[] = "wr_enqueue_task_plugin";

  void EmitFragmentToTaskQueue(const work_rendering::WRTaskType& type, WaitQueues& wait_queues,
                               RunningTaskMaps& running_task_maps,
                               const std::shared_ptr<FragmentFeature>& fragment);
  // Whether a fragment with `hash_id` waits in the queue of `type` or runs under it.
  bool IsContainsTaskByHash(const work_rendering::WRTaskType& type, WaitQueues& wait_queues,
                            RunningTaskMaps& running_task_maps,
                            const std::shared_ptr<FragmentFeature>& fragment,
                            const unsigned long& hash_id);
};

}  // namespace cantiva
