#pragma once

namespace cantiva {

// Restores the audio-export choices of the last session into AppConfigCenter: the saved
// export settings when there are any, and the preferred audio format always, so that the
// preference survives a restart even before the first export.
void RestoreExportSettings();

}  // namespace cantiva
