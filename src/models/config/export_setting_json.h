#pragma once

#include <QString>

#include "models/config/export_setting_model.h"

namespace cantiva::export_setting_json {

// The export choices as the settings store keeps them: an indented JSON object with the
// folder and the six choice indexes ("save_path", "is_range", "is_sub_track",
// "is_single_track", "dwg", "bit", "sample"). The file name, the counters and the start time
// are not kept.
QString Write(const ExportSettingModel& model);

// A fresh model filled from a stored text: a missing or non-integer number reads as 0, a
// missing folder as empty text. The only MP3 option is option 0, whatever was stored.
ExportSettingModel Read(const QString& text);

}  // namespace cantiva::export_setting_json
