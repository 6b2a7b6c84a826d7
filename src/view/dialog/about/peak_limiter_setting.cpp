/*
 * Stores true under the limiter's key through the shared ModelProvider, so calling it again leaves
 * the same value.
 */
#include "view/dialog/about/peak_limiter_setting.h"

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"

namespace cantiva {

void SwitchOnPeakLimiterForNextStart() {
  ModelProvider::instance()->LocalReqPutData(settings::kGroupPreferences,
                                             settings::kPreferencesPeakLimiter, true);
}

}  // namespace cantiva
