/*
 * Fills the option tables and the default save folder once, in the constructor, and then serves
 * the shared export settings. The setters, counters and snapshot hold the mutex just for their own
 * step. A restored text is parsed, its choices are checked against the tables, and the result is
 * stored as one whole.
 */
#include "models/config/app_config_center.h"

#include <QMutexLocker>
#include <QStandardPaths>

#include "models/config/export_setting_json.h"
#include "util/single_instance.h"

namespace cantiva {

AppConfigCenter* AppConfigCenter::instance() { return SingleInstance<AppConfigCenter>::Get(); }

AppConfigCenter::AppConfigCenter() { initData(); }

void AppConfigCenter::initData() {
  // The choice indexes point into these lists by position, and each entry is a map with one label
  // and its value: format 1 with option 1 is AAC at 192000.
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

void AppConfigCenter::IncreaseExportFailNum() {
  QMutexLocker lock(&mutex_);
  export_setting_.IncreaseExportFailNum();
}

void AppConfigCenter::ClearExportInfo() {
  QMutexLocker lock(&mutex_);
  export_setting_.ClearExportInfo();
}

void AppConfigCenter::setStartRenderTime(const QDateTime& time) {
  QMutexLocker lock(&mutex_);
  export_setting_.setStartRenderTime(time);
}

ExportSettingModel AppConfigCenter::ExportSettingSnapshot() const {
  QMutexLocker lock(&mutex_);
  return export_setting_;
}

void AppConfigCenter::RestoreExportSetting(const QString& stored_text) {
  if (stored_text.isEmpty()) return;
  // No lock is taken here, because setExportSettingModel takes it and this QMutex is not
  // recursive.
  setExportSettingModel(WithinTables(export_setting_json::Read(stored_text)));
}

ExportSettingModel AppConfigCenter::WithinTables(ExportSettingModel model) const {
  const auto within = [](int value, qsizetype size) {
    return value >= 0 && value < size ? value : 0;
  };
  constexpr int kPairSize = 2;
  model.setCb1(within(model.getCb1(), kPairSize));
  model.setCb2(within(model.getCb2(), kPairSize));
  model.setCb3(within(model.getCb3(), kPairSize));
  model.setCbox1(within(model.getCbox1(), bit_rate_list_.size()));
  // Checked after the format, whose corrected index picks the option list: quality 2 stays for WAV
  // with its three options but becomes 0 for AAC with two.
  model.setCbox2(within(model.getCbox2(), bit_rate_list_[model.getCbox1()].first().size()));
  model.setCbox3(within(model.getCbox3(), sample_rate_list_.size()));
  return model;
}

}  // namespace cantiva
