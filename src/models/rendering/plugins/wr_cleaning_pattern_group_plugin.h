#pragma once

#include "models/rendering/rendering_shared_state.h"

namespace cantiva {

// Drops the fragment lists of patterns the request no longer holds (a pattern whose track or
// engine id changed counts as gone) and clears their fragments' set flags.
class WRCleaningPatternGroupPlugin : public WRPluginInterface {
 public:
  static constexpr char kKey[] = "wr_cleaning_pattern_group_plugin";

  void CleaningPatternGroup(PatternFragmentLists& pattern_fragment_lists,
                            const PatternFragmentLists& current_fragment_lists);
};

}  // namespace cantiva
