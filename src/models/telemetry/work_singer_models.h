#pragma once

#include <QStringList>

namespace cantiva {

class Work;

// What a singing track whose singer is not in the catalogue adds to a work's models.
enum class MissingSinger { kSkipped, kOwnId };

// The distinct singer models (AISinger::getFont) of the work's singing tracks, first seen
// first; empty without a work. Read on the thread that owns the work.
QStringList DistinctSingerModels(const Work* work, MissingSinger missing);

// The analytics form of the models: joined with "-".
QString JoinedSingerModels(const QStringList& models);

}  // namespace cantiva
