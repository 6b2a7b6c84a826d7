/*
 * Moves fragments from the wait queues to the pool, one per pass of the loop in run(). Choosing a
 * fragment and recording it as running happen under the rendering mutex, while building and
 * starting its task happen outside it. Whoever adds a fragment or removes a running entry has to
 * notify the wake-up condition, because the loop sleeps without a timeout.
 */
#include "models/rendering/work_rendering_scheduler.h"

#include <algorithm>

#include "models/rendering/wr_rendering_task.h"
#include "models/util/model_log.h"

namespace cantiva {

WorkRenderingScheduler::WorkRenderingScheduler(RenderingSharedState& state, QObject* parent)
    : QThread(parent), state_(state) {
  pool_.setMaxThreadCount(kPoolThreads);
}

int WorkRenderingScheduler::GetTaskingCount() const {
  int count = 0;
  for (const RunningTaskMap& running : state_.running_task_maps) count += running.size();
  return count;
}

bool WorkRenderingScheduler::WaitQueuesIsEmpty() const {
  return std::all_of(state_.wait_queues.cbegin(), state_.wait_queues.cend(),
                     [](const FragmentList& queue) { return queue.isEmpty(); });
}

// Needs at least one queue in the map, as the first is dereferenced; run() ensures this by testing
// for waiting fragments first. The map iterates in ascending key order and only a strictly longer
// queue wins, so sizes 3 and 3 keep the first.
work_rendering::WRTaskType WorkRenderingScheduler::FindTaskTypeByMaxWaitQueueSize() const {
  auto longest = state_.wait_queues.cbegin();
  for (auto queue = state_.wait_queues.cbegin(); queue != state_.wait_queues.cend(); ++queue) {
    if (queue.value().size() > longest.value().size()) longest = queue;
  }
  return longest.key();
}

QRunnable* WorkRenderingScheduler::BuildTaskByTaskType(const work_rendering::WRTaskType& type,
                                                       std::shared_ptr<FragmentFeature>& fragment) {
  switch (type) {
    case work_rendering::SingingTask:
      return new WRSingingTask(state_, fragment);
    case work_rendering::ParameterTask:
      return new WRParameterTask(state_, fragment);
  }
  return nullptr;
}

void WorkRenderingScheduler::run() {
  MODEL_LOG(INFO, LOG_CAT_RENDERING)
      << "6.0 Scheduler初始化，当前任务出队策略为：Fair Mode（出队公平）";
  while (!state_.exit_flag.load()) {
    std::unique_lock lock(state_.rendering_mutex);
    // Tested again because the flag may have been set while this thread waited for the mutex.
    if (state_.exit_flag.load()) break;
    if (WaitQueuesIsEmpty() || GetTaskingCount() >= kMaxRunningTasks) {
      state_.wake_up.wait(lock);
      // Every condition is tested anew after a wake-up, so a spurious one does no harm.
      continue;
    }
    const work_rendering::WRTaskType type = FindTaskTypeByMaxWaitQueueSize();
    FragmentList& queue = state_.wait_queues[type];
    std::shared_ptr<FragmentFeature> fragment = queue.front();
    // Recorded before it leaves the queue and under the same lock, so other holders of the mutex
    // always find the fragment in one of the two places.
    state_.running_task_maps[type].insert(fragment->GetHashId(), fragment);
    queue.pop_front();
    if (state_.on_task_started) state_.on_task_started(type, *fragment);
    // Released before the task starts, so that the task can take the mutex without waiting for
    // this thread.
    lock.unlock();
    if (QRunnable* task = BuildTaskByTaskType(type, fragment)) pool_.start(task, 0);
  }
  MODEL_LOG(INFO, LOG_CAT_RENDERING) << "Release Scheduler线程退出";
}

void WorkRenderingScheduler::SlRelease() {
  pool_.clear();
  pool_.waitForDone(kReleaseWaitMs);
  MODEL_LOG(INFO, LOG_CAT_RENDERING) << "Release Scheduler释放完成";
}

void WorkRenderingScheduler::WaitForTasks() { pool_.waitForDone(); }

}  // namespace cantiva
