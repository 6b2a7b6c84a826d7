#include "view/dialog/preferences_setting_dialog/device_dialog_registration.h"

#include "view/dialog/preferences_setting_dialog/preferences_setting_dialog.h"
#include "view/edit/audio/audio_control.h"

namespace cantiva {

void RegisterDeviceDialog(AudioControl& control) {
  control.set_device_dialog_factory([] { return new PreferencesSettingDialog(nullptr, true); });
}

}  // namespace cantiva
