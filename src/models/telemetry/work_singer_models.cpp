/*
 * Lists the singer models used by a work's sing tracks, each once and in order of first
 * appearance, and joins them with dashes for the analytics events.
 */
#include "models/telemetry/work_singer_models.h"

#include <memory>

#include "works/bean/singer_center.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"

namespace cantiva {

QStringList DistinctSingerModels(const Work* work, MissingSinger missing) {
  QStringList models;
  if (!work) return models;
  for (const auto& track : work->GetAllSingTrack()) {
    const auto sing = std::dynamic_pointer_cast<const SingTrack>(track);
    if (!sing) continue;
    QString model;
    // Two singers with the same font give one entry. A singer the catalogue lacks enters by its id
    // under kOwnId and is passed over otherwise.
    if (const auto singer = SingerCenter::instance()->GetSingerById(sing->singer_id())) {
      model = singer->getFont();
    } else if (missing == MissingSinger::kOwnId) {
      model = sing->singer_id();
    } else {
      continue;
    }
    if (!models.contains(model)) models.append(model);
  }
  return models;
}

QString JoinedSingerModels(const QStringList& models) { return models.join('-'); }

}  // namespace cantiva
