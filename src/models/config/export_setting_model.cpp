#include "models/config/export_setting_model.h"

namespace cantiva {

namespace {

constexpr double kMillisecondsPerSecond = 1000.0;
constexpr int kDurationDecimals = 2;

}  // namespace

void ExportSettingModel::IncreaseExportNum() {
  ++export_num_;
  render_start_time_ = QDateTime::currentDateTime();
}

QString ExportSettingModel::get_render_duration() const {
  const qint64 elapsed = render_start_time_.msecsTo(QDateTime::currentDateTime());
  return QString::number(elapsed / kMillisecondsPerSecond, 'f', kDurationDecimals);
}

void ExportSettingModel::ClearExportInfo() {
  export_num_ = 0;
  export_fail_num_ = 0;
}

}  // namespace cantiva
