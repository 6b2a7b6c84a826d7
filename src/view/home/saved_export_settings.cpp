/*
 * Copies two stored settings from ModelProvider into AppConfigCenter, each requested with its own
 * default.
 */
#include "view/home/saved_export_settings.h"

#include "models/config/app_config_center.h"
#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"

namespace cantiva {

void RestoreExportSettings() {
  ModelProvider* hub = ModelProvider::instance();
  AppConfigCenter* config = AppConfigCenter::instance();
  const QString saved =
      hub->LocalReqGetQStrData(settings::kGroupProject, settings::kProjectExportSetting,
                               QString::fromUtf8(settings::kProjectExportSettingDefault));
  config->RestoreExportSetting(saved);
  // Comes after RestoreExportSetting(), so that the format from the preferences group is the last
  // one written should the restored text affect it too.
  config->set_export_audio_format(
      hub->LocalReqGetQStrData(settings::kGroupPreferences, settings::kPreferencesExportAudioFmt,
                               QString::fromUtf8(settings::kPreferencesExportAudioFmtDefault)));
}

}  // namespace cantiva
