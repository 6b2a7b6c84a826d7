/*
 * Passes the work and the pattern straight to ScoreUtil::ParseScore and returns its result
 * unchanged, keeping no state.
 */
#include "models/rendering/plugins/wr_quantified_plugin.h"

#include "ai/engine/score_util.h"

namespace cantiva {

std::shared_ptr<QuantifiedScore> WRQuantifiedPlugin::quantifiedPattern(
    const std::shared_ptr<const Work>& work, const std::shared_ptr<const Pattern>& pattern) {
  return ScoreUtil::ParseScore(work, pattern);
}

}  // namespace cantiva
