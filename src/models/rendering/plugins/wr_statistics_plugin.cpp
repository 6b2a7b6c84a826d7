/*
 * Adds up rendering time over several begin and pause rounds until an upload takes the total:
 * rounds of 300 ms and 200 ms are sent as 500.
 */
#include "models/rendering/plugins/wr_statistics_plugin.h"

#include "models/telemetry/sensor_center.h"

namespace cantiva {

void WRStatisticsPlugin::BeginStatistics() {
  std::lock_guard lock(mutex_);
  // A second begin returns here and keeps the earlier start time.
  if (timing_.exchange(true)) return;
  timing_start_ = QDateTime::currentDateTime();
}

void WRStatisticsPlugin::PauseStatistics() {
  std::lock_guard lock(mutex_);
  AccumulateRunning();
}

void WRStatisticsPlugin::UploadStatistics(bool success, QString& reason, bool skip_upload) {
  qint64 measured = 0;
  {
    std::lock_guard lock(mutex_);
    AccumulateRunning();
    // Taken and zeroed under the lock, so no two uploads send the same time; a skipped upload
    // discards it too. The event itself is sent after the lock is released.
    measured = std::exchange(accumulated_ms_, 0);
  }
  if (measured != 0 && !skip_upload) {
    SensorCenter::instance()->SendFinishRendingEvent(success, reason, measured);
  }
}

void WRStatisticsPlugin::AccumulateRunning() {
  // Adds nothing when no measurement runs, so repeated pauses do not count time twice.
  if (!timing_.exchange(false)) return;
  accumulated_ms_ += timing_start_.msecsTo(QDateTime::currentDateTime());
}

}  // namespace cantiva
