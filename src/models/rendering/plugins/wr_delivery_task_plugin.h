#pragma once

#include "models/rendering/rendering_shared_state.h"

namespace cantiva {

// Takes a finished fragment's replies into the work, the result cache and, for a singing
// task, the audio engine. The caller holds the rendering mutex.
//
// The results go to the fragment that the pattern's current list holds under the same hash
// id: a re-cut of an unchanged pattern replaces the fragment objects while their tasks run,
// and the new object must end up with the replies, the set flags and the engine's fragment
// id, or a later request would synthesise it again and leave the first engine fragment
// behind.
class WRDeliveryTaskPlugin : public WRPluginInterface {
 public:
  static constexpr char kKey[] = "wr_delivery_task_plugin";

  void DeliveryTask(const work_rendering::WRTaskType& type,
                    PatternFragmentLists& pattern_fragment_lists, const FragmentList& wait_queue,
                    RunningTaskMap& running_task_map, ResultCache& result_cache,
                    std::shared_ptr<FragmentFeature>& fragment, int& error_code,
                    const RenderingTarget& target);
};

}  // namespace cantiva
