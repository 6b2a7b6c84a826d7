#pragma once

#include <QString>

#include "models/network/network_provider.h"

namespace cantiva {

class TaskModel;

// What differs between the two kinds of cloud task, and the rules shared by their rows.
namespace task_kind {

inline constexpr char kWave2Midi[] = "wav2midi";

bool IsWave2Midi(const TaskModel& model);
// The kind as analytics name it (never translated).
QString AnalyticsName(const TaskModel& model);
NetworkProvider::UPLOAD_TYPE UploadType(const TaskModel& model);
// The base name of separation results: the model's file name, or the source's base name up to
// its first ".".
QString ResultName(const TaskModel& model);
// Where a separation result goes: "<save path>/<name>_bgm.<format>" or "_vocals"; empty when
// the name is no plain file name.
QString SeparationTarget(const TaskModel& model, bool accompaniment);
// Status queries allowed in a row: a quarter minute of the source each, at least 4.
int RetryLimit(float duration_seconds);
// The wait estimate in whole minutes, never below 1.
int WaitMinutes(float duration_seconds);

}  // namespace task_kind

}  // namespace cantiva
