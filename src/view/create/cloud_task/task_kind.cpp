/*
 * Turns a task's model and duration into the upload type, result names, query limit and wait
 * estimate its row works with. The functions keep no state and work from their arguments on each
 * call, so a changed model counts from the next call on. One kind test decides both the analytics
 * name and the upload type, which keeps the two in step.
 */
#include "view/create/cloud_task/task_kind.h"

#include <QFileInfo>

#include "util/path_utils.h"
#include "view/create/cloud_task/task_model.h"

namespace cantiva::task_kind {

namespace {

constexpr int kMinimumRetries = 4;
constexpr double kSecondsPerQuery = 15.0;
constexpr double kSecondsPerMinute = 60.0;
// The service takes about a third of the source's length.
constexpr double kServiceShare = 3.0;
constexpr int kMinimumWaitMinutes = 1;

}  // namespace

// The match is exact and case-sensitive; an empty kind counts as separation.
bool IsWave2Midi(const TaskModel& model) { return model.getTask() == QLatin1String(kWave2Midi); }

QString AnalyticsName(const TaskModel& model) {
  return IsWave2Midi(model) ? QStringLiteral("人声转midi") : QStringLiteral("人声伴奏分离");
}

NetworkProvider::UPLOAD_TYPE UploadType(const TaskModel& model) {
  return IsWave2Midi(model) ? NetworkProvider::UPLOAD_VOCAL_TO_MIDI
                            : NetworkProvider::UPLOAD_VOCAL_SPLIT;
}

QString ResultName(const TaskModel& model) {
  if (!model.getFileName().isEmpty()) return model.getFileName();
  return QFileInfo(model.getPath()).baseName();
}

QString SeparationTarget(const TaskModel& model, bool accompaniment) {
  const QString part = accompaniment ? QStringLiteral("bgm") : QStringLiteral("vocals");
  return PathUtils::FileInFolder(model.getSavePath(),
                                 ResultName(model) + "_" + part + "." + model.getFormat());
}

int RetryLimit(float duration_seconds) {
  // The cast drops the fraction: 200 s gives 13, while 59 s gives 3 and is raised to 4.
  const int limit = static_cast<int>(duration_seconds / kSecondsPerQuery);
  return limit > kMinimumRetries ? limit : kMinimumRetries;
}

int WaitMinutes(float duration_seconds) {
  // 600 s gives 3; 100 s truncates to 0 and is raised to 1.
  const int minutes = static_cast<int>(duration_seconds / kSecondsPerMinute / kServiceShare);
  return minutes > 0 ? minutes : kMinimumWaitMinutes;
}

}  // namespace cantiva::task_kind
