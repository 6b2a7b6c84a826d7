#pragma once

#include <QDateTime>

namespace cantiva {

// Counters of the exports of one session, kept by the open-works service.
struct WorkRenderingStatisticsInfo {
  int export_count = 0;
  int export_failure_count = 0;
  QDateTime render_start_time;

  void ClearInfo() {
    export_count = 0;
    export_failure_count = 0;
  }
};

}  // namespace cantiva
