#pragma once

#include <QJsonObject>
#include <memory>

#include "ai/data/fragment_feature.h"
#include "ai/data/quantified_fragment.h"
#include "ai/data/quantified_score.h"

namespace cantiva {

// The preparation of one pattern as JSON: {"score": ..., "fragments": [...],
// "features": [...]}. Times are seconds relative to the pattern, frames at 200 per second.
QJsonObject PreparationToJson(const std::shared_ptr<QuantifiedScore>& score,
                              const QList<std::shared_ptr<QuantifiedFragment>>& fragments,
                              const QList<std::shared_ptr<FragmentFeature>>& features);

}  // namespace cantiva
