#include "models/config/export_setting_model.h"

namespace cantiva {

namespace {

constexpr double kMillisecondsPerSecond = 1000.0;
constexpr int kDurationDecimals = 2;

}  // namespace

// Times are taken in UTC: reading the local time zone is not safe on two threads at once, and
// the pipeline counts exports on its own thread while the dialog measures the duration.
void ExportSettingModel::IncreaseExportNum() {
  ++export_num_;
  render_start_time_ = QDateTime::currentDateTimeUtc();
}

QString ExportSettingModel::get_render_duration() const {
  const qint64 elapsed = render_start_time_.msecsTo(QDateTime::currentDateTimeUtc());
  return QString::number(elapsed / kMillisecondsPerSecond, 'f', kDurationDecimals);
}

void ExportSettingModel::ClearExportInfo() {
  export_num_ = 0;
  export_fail_num_ = 0;
}

}  // namespace cantiva
