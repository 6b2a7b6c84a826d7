/*
 * Gives AudioControl a callback that shows the preferences on their devices page and, once the
 * dialog finishes with either result, runs the completion callback it was handed.
 */
#include "view/dialog/preferences_setting_dialog/device_dialog_registration.h"

#include <functional>
#include <utility>

#include "view/dialog/preferences_setting_dialog/preferences_setting_dialog.h"
#include "view/edit/audio/audio_control.h"

namespace cantiva {

void RegisterDeviceDialog(AudioControl& control) {
  control.set_device_dialog_opener([](std::function<void()> closed) {
    auto* dialog = new PreferencesSettingDialog(nullptr, true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, std::move(closed));
    dialog->show();
  });
}

}  // namespace cantiva
