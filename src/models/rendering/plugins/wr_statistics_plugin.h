#pragma once

#include <QDateTime>
#include <QString>
#include <atomic>
#include <mutex>

#include "models/rendering/wr_plugin_interface.h"

namespace cantiva {

// Measures how long rendering takes, over several requests, until it is uploaded as an
// analytics event or dropped. Called from the provider thread and the task threads; the
// accumulated time and the start are kept under a lock of their own.
class WRStatisticsPlugin : public WRPluginInterface {
 public:
  static constexpr char kKey[] = "wr_statistics_plugin";

  // Starts a measurement unless one runs.
  void BeginStatistics();
  // Adds the time since the start and stops the measurement.
  void PauseStatistics();
  // Ends the measurement and, unless `skip_upload` or nothing was measured, sends it.
  void UploadStatistics(bool success, QString& reason, bool skip_upload);

 private:
  // Adds the running measurement's time and stops it; the caller holds mutex_.
  void AccumulateRunning();

  std::atomic<bool> timing_{false};
  std::mutex mutex_;
  qint64 accumulated_ms_ = 0;
  QDateTime timing_start_;
};

}  // namespace cantiva
