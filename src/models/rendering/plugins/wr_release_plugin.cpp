/*
 * Brings rendering back to empty in one pass, first the containers passed in, then the audio
 * engine and the statistics, which are reached through their singletons.
 */
#include "models/rendering/plugins/wr_release_plugin.h"

#include "models/rendering/rendering_engine.h"
#include "models/work/user_work_center.h"

namespace cantiva {

namespace {

// Negative ids act as wildcards in RemoveAllFragments.
constexpr int kEverySingerTrack = -1;
constexpr long kEveryPattern = -1;

}  // namespace

void WRReleasePlugin::Release(PatternFragmentLists& pattern_fragment_lists, WaitQueues& wait_queues,
                              RunningTaskMaps& running_task_maps, ResultCache& result_cache) {
  result_cache.Clear();
  // Each queue is emptied in place, so the set of queues itself stays as it was.
  for (FragmentList& queue : wait_queues) queue.clear();
  for (RunningTaskMap& running : running_task_maps) running.clear();
  pattern_fragment_lists.clear();
  RenderingEngine::instance()->RemoveAllFragments(kEverySingerTrack, kEveryPattern);
  UserWorkCenter::instance()->ClearRenderingStatisticsInfo();
}

}  // namespace cantiva
