#pragma once

#include <QString>

#include "models/config/export_setting_model.h"

namespace cantiva {

// Reads the export settings saved as one JSON object (missing keys give 0, and an empty
// path) into |model|; the bit choice is forced to 0 for the first format. False, with
// |model| untouched, when |json| is not a JSON object.
bool ReadSavedExportSettings(const QString& json, ExportSettingModel& model);

// Restores the audio-export choices of the last session into AppConfigCenter: the saved
// export settings when there are any, and the preferred audio format always, so that the
// preference survives a restart even before the first export.
void RestoreExportSettings();

}  // namespace cantiva
