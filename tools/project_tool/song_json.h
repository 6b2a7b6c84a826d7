#pragma once

#include <QJsonObject>

#include "works/bean/work.h"

namespace cantiva {

// The song as a JSON object for reading and comparing: settings, tempos, time signatures,
// keys, marks, and every track with its patterns, notes and a summary of each curve.
QJsonObject SongToJson(const Work& work);

}  // namespace cantiva
