#pragma once

#include "models/rendering/rendering_shared_state.h"

namespace cantiva {

// Empties every piece of rendering state: the result cache, the queues and running-task
// maps, the pattern fragment lists, the engine's sung fragments and the export counters.
// The caller holds the rendering mutex.
class WRReleasePlugin : public WRPluginInterface {
 public:
  static constexpr char kKey[] = "wr_release_plugin";

  void Release(PatternFragmentLists& pattern_fragment_lists, WaitQueues& wait_queues,
               RunningTaskMaps& running_task_maps, ResultCache& result_cache);
};

}  // namespace cantiva
