#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>

#include "models/config/export_setting_model.h"

namespace cantiva {

// The audio export configuration of the session: the export dialog's settings, the fixed
// tables of formats with their options and of sample rates, and the audio format of the
// synthesized singing. Held in memory only.
//
// User-interface thread, except the rendering pipeline, which reads the singing format and
// counts exports from its own threads: use export_audio_format(), set_export_audio_format()
// and IncreaseExportNum() there, which take the centre's lock. The export counters and the
// start time of the shared model are read and written only through the locked operations
// below; its choices and names belong to the user-interface thread.
class AppConfigCenter : public QObject {
  Q_OBJECT

 public:
  using OptionList = QList<QMap<QString, int>>;
  using BitRateList = QList<QMap<QString, OptionList>>;
  using SampleRateList = QList<QMap<QString, int>>;

  static AppConfigCenter* instance();

  AppConfigCenter();

  ExportSettingModel& getExportSettingModel() { return export_setting_; }
  void setExportSettingModel(const ExportSettingModel& model);
  // Replaces the shared model with the choices of a stored text (nothing when it is empty);
  // a choice outside its table reads as 0.
  void RestoreExportSetting(const QString& stored_text);
  const BitRateList& getBitRateList() const { return bit_rate_list_; }
  const SampleRateList& getSampleRateList() const { return sample_rate_list_; }

  QString export_audio_format() const;
  void set_export_audio_format(const QString& format);
  void IncreaseExportNum();
  void IncreaseExportFailNum();
  void ClearExportInfo();
  void setStartRenderTime(const QDateTime& time);
  // A copy of the shared model taken under the lock, for its counters and start time.
  ExportSettingModel ExportSettingSnapshot() const;

 private:
  void initData();
  ExportSettingModel WithinTables(ExportSettingModel model) const;

  ExportSettingModel export_setting_;
  BitRateList bit_rate_list_;
  SampleRateList sample_rate_list_;
  mutable QMutex mutex_;
  QString export_audio_fmt_ = "WAV";
};

}  // namespace cantiva
