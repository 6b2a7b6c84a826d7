#pragma once

#include "models/rendering/rendering_shared_state.h"

namespace cantiva {

// Carries the results of unchanged fragments of a re-cut pattern from its old fragment list
// over to the new one, stage by stage, and removes from the work and the audio engine what
// an edit made obsolete.
class WRMergeFragmentPlugin : public WRPluginInterface {
 public:
  static constexpr char kKey[] = "wr_merge_fragment_plugin";

  void MergeFragment(const PatternID& pattern_id, PatternFragmentLists& pattern_fragment_lists,
                     FragmentList& new_fragments, const RenderingTarget& target);

  // Takes the fragment's audio out of the engine and drops its wave reply.
  static void ClearWaveResult(const std::shared_ptr<FragmentFeature>& fragment);
  // Also takes its power out of the work and drops its addition reply.
  static void ClearAdditionResult(const std::shared_ptr<FragmentFeature>& fragment,
                                  const RenderingTarget& target);
  // Also takes its pitch and consonants out of the work and drops its base reply.
  static void ClearAllResults(const std::shared_ptr<FragmentFeature>& fragment,
                              const RenderingTarget& target);
};

}  // namespace cantiva
