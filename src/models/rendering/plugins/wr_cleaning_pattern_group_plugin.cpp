/*
 * Compares the keys of the kept lists with those of the current request, unmarks the fragments of
 * vanished patterns, and only then removes their lists.
 */
#include "models/rendering/plugins/wr_cleaning_pattern_group_plugin.h"

#include <algorithm>

#include "models/util/model_log.h"

namespace cantiva {

void WRCleaningPatternGroupPlugin::CleaningPatternGroup(
    PatternFragmentLists& pattern_fragment_lists,
    const PatternFragmentLists& current_fragment_lists) {
  const QList<PatternID> current = current_fragment_lists.keys();
  // Stale keys are gathered first, because removing an entry inside the loop would invalidate the
  // iterator standing on it.
  QList<PatternID> stale;
  for (auto entry = pattern_fragment_lists.cbegin(); entry != pattern_fragment_lists.cend();
       ++entry) {
    if (std::find(current.begin(), current.end(), entry.key()) != current.end()) continue;
    stale.append(entry.key());
    // Fragments are shared objects, so other holders see the cleared flags too.
    for (const auto& fragment : entry.value()) {
      fragment->set_is_set_base(false);
      fragment->set_is_set_addition(false);
      fragment->set_is_set_audio(false);
    }
  }
  for (const PatternID& key : stale) {
    MODEL_LOG(INFO, LOG_CAT_RENDERING)
        << "Pattern " << key.pattern_ptr_id << " 已不存在，开始抹除所有Fragment";
    pattern_fragment_lists.remove(key);
  }
}

}  // namespace cantiva
