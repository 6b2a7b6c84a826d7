#include "models/config/app_config_center.h"

#include <QMutexLocker>
#include <QStandardPaths>

#include "util/single_instance.h"

namespace cantiva {

AppConfigCenter* AppConfigCenter::instance() { return SingleInstance<AppConfigCenter>::Get(); }

AppConfigCenter::AppConfigCenter() { initData(); }

void AppConfigCenter::initData() {
  bit_rate_list_ = {
      {{"MP3", {{{"192k bps", 192000}}}}},
      {{"AAC", {{{"128k bps", 128000}}, {{"192k bps", 192000}}}}},
      {{"WAV", {{{"16 bit", 16}}, {{"24 bit", 24}}, {{"32 bit", 32}}}}},
  };
  sample_rate_list_ = {{{"44.100 kHz", 44100}}, {{"48.000 kHz", 48000}}};
  export_setting_.setSavePath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

void AppConfigCenter::setExportSettingModel(const ExportSettingModel& model) {
  QMutexLocker lock(&mutex_);
  export_setting_ = model;
}

QString AppConfigCenter::export_audio_format() const {
  QMutexLocker lock(&mutex_);
  return export_audio_fmt_;
}

void AppConfigCenter::set_export_audio_format(const QString& format) {
  QMutexLocker lock(&mutex_);
  export_audio_fmt_ = format;
}

void AppConfigCenter::IncreaseExportNum() {
  QMutexLocker lock(&mutex_);
  export_setting_.IncreaseExportNum();
}

}  // namespace cantiva
