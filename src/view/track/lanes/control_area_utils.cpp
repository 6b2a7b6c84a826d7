/*
 * Reads and writes the lane area's preferences and derives its height from them. Nothing is cached
 * here, so a caller that keeps a LaneFlags has to read again to see a change.
 */
#include "view/track/lanes/control_area_utils.h"

#include <algorithm>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "view/common/theme/lane_theme.h"

namespace cantiva {

namespace lanes = theme::lanes;

// Counts the lanes switched on, whether or not the area is open.
int LaneFlags::ShownCount() const {
  return static_cast<int>(std::count(shown.begin(), shown.end(), true));
}

// Two shown lanes give 32 * 2 + 2 = 66.
int ControlAreaUtils::GetControlAreaHeight(bool ignore_closed) {
  const LaneFlags flags = ReadFlags();
  if (!ignore_closed && !flags.open) return 0;
  return lanes::kLaneHeight * flags.ShownCount() + lanes::kTopMargin;
}

LaneFlags ControlAreaUtils::ReadFlags() {
  ModelProvider* store = ModelProvider::instance();
  LaneFlags flags;
  flags.open =
      store->LocalReqGetBoolData(settings::kGroupPreferences, settings::kPreferencesControlArea,
                                 settings::kPreferencesControlAreaDefault);
  for (const Lane lane : kLanes) {
    // The enum value is the index into shown, so the values have to stay 0 to 3.
    flags.shown[static_cast<int>(lane)] = store->LocalReqGetBoolData(
        settings::kGroupPreferences, LaneKey(lane), settings::kPreferencesLaneShownDefault);
  }
  return flags;
}

// Reading and writing both take the key from here, which keeps them on the same setting.
const char* ControlAreaUtils::LaneKey(Lane lane) {
  switch (lane) {
    case Lane::kMark:
      return settings::kPreferencesMarkTrack;
    case Lane::kTempo:
      return settings::kPreferencesTempoTrack;
    case Lane::kBeat:
      return settings::kPreferencesBeatTrack;
    case Lane::kTone:
      return settings::kPreferencesToneTrack;
  }
  return settings::kPreferencesMarkTrack;
}

// Only stores the value; a ControlAreaOp shows it after its next RefreshNeedOp().
void ControlAreaUtils::WriteShown(Lane lane, bool shown) {
  ModelProvider::instance()->LocalReqPutData(settings::kGroupPreferences, LaneKey(lane), shown);
}

}  // namespace cantiva
