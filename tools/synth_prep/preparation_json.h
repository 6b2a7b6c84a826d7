#pragma once

#include <QJsonObject>
#include <memory>

#include "ai/data/fragment_feature.h"
#include "ai/data/quantified_fragment.h"
#include "ai/data/quantified_score.h"

namespace cantiva {

// The preparation of one pattern as JSON: {"score": ..., "fragments": [...],
// "features": [...]}, each with every member it holds (curves value by value, service
// replies as their JSON form or null). Times are seconds relative to the pattern, frames at
// 200 per second; 64-bit identities and hashes are decimal texts.
QJsonObject PreparationToJson(const std::shared_ptr<QuantifiedScore>& score,
                              const QList<std::shared_ptr<QuantifiedFragment>>& fragments,
                              const QList<std::shared_ptr<FragmentFeature>>& features);

}  // namespace cantiva
