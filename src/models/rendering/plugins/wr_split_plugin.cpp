/*
 * Forwards the two steps of cutting a score to SplitUtil. The pieces from the first step go into
 * the second together with the score, which yields the fragment features.
 */
#include "models/rendering/plugins/wr_split_plugin.h"

#include "ai/engine/split_util.h"

namespace cantiva {

QList<std::shared_ptr<QuantifiedFragment>> WRSplitPlugin::SplitFragmentByQuantifiedScore(
    const std::shared_ptr<QuantifiedScore>& score) {
  return SplitUtil::SplitFragment(score);
}

QList<std::shared_ptr<FragmentFeature>> WRSplitPlugin::TransferFragment(
    const std::shared_ptr<QuantifiedScore>& score,
    const QList<std::shared_ptr<QuantifiedFragment>>& fragments) {
  return SplitUtil::TransferFragment(score, fragments);
}

}  // namespace cantiva
