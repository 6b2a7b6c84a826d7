#include "view/home/saved_export_settings.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "models/config/app_config_center.h"
#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/util/model_log.h"

namespace cantiva {

bool ReadSavedExportSettings(const QString& json, ExportSettingModel& model) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return false;
  const QJsonObject object = document.object();
  model.setSavePath(object.value("save_path").toString());
  model.set_cb1(object.value("is_range").toInt(0));
  model.set_cb2(object.value("is_sub_track").toInt(0));
  model.set_cb3(object.value("is_single_track").toInt(0));
  model.set_cbox1(object.value("dwg").toInt(0));
  // The first format has no bit choices.
  model.set_cbox2(model.cbox1() == 0 ? 0 : object.value("bit").toInt(0));
  model.set_cbox3(object.value("sample").toInt(0));
  return true;
}

void RestoreExportSettings() {
  ModelProvider* hub = ModelProvider::instance();
  AppConfigCenter* config = AppConfigCenter::instance();
  const QString saved =
      hub->LocalReqGetQStrData(settings::kGroupProject, settings::kProjectExportSetting,
                               QString::fromUtf8(settings::kProjectExportSettingDefault));
  if (!saved.isEmpty()) {
    ExportSettingModel model = config->getExportSettingModel();
    if (ReadSavedExportSettings(saved, model)) {
      config->setExportSettingModel(model);
    } else {
      MODEL_LOG(WARNING, LOG_CAT_APP) << "the saved export settings are not readable; "
                                         "the export dialog starts from its defaults";
    }
  }
  config->set_export_audio_format(
      hub->LocalReqGetQStrData(settings::kGroupPreferences, settings::kPreferencesExportAudioFmt,
                               QString::fromUtf8(settings::kPreferencesExportAudioFmtDefault)));
}

}  // namespace cantiva
