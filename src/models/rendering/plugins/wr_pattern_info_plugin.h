#pragma once

#include <memory>

#include "models/rendering/rendering_shared_state.h"

namespace cantiva {

class SingPattern;
class Work;

// Records on a pattern which time spans its fragments cover (keyed by hash id) and the gaps
// between them (keyed by a small counter, always successful), in seconds from the pattern
// start.
class WRPatternInfoPlugin : public WRPluginInterface {
 public:
  static constexpr char kKey[] = "wr_pattern_info_plugin";

  // Records `fragment` after the one that ended at `previous_end`; a gap before it takes
  // `gap_key` and advances it. For the last fragment a gap up to the pattern's end (its
  // length through `work`'s tempo map) is recorded too.
  void ResetPatternFragmentInfo(const std::shared_ptr<const SingPattern>& pattern, const Work& work,
                                const std::shared_ptr<FragmentFeature>& fragment,
                                double& previous_end, int& gap_key, bool last);
  // Marks the fragment's entry as successful.
  void UpdatePatternInfo(const std::shared_ptr<const SingPattern>& pattern,
                         const std::shared_ptr<FragmentFeature>& fragment);
};

}  // namespace cantiva
