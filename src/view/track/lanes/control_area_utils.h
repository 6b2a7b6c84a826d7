#pragma once

#include <array>

namespace cantiva {

// The four song lanes, in the order they stack from the top.
enum class Lane : int { kMark = 0, kTempo = 1, kBeat = 2, kTone = 3 };
inline constexpr std::array<Lane, 4> kLanes = {Lane::kMark, Lane::kTempo, Lane::kBeat, Lane::kTone};

// The lane area's switches as the settings hold them (group "preferences").
struct LaneFlags {
  bool open = false;
  std::array<bool, 4> shown = {true, true, true, true};

  bool Shown(Lane lane) const { return shown[static_cast<int>(lane)]; }
  int ShownCount() const;
};

// The settings of the lane area and its height. Every call reads the settings afresh.
class ControlAreaUtils {
 public:
  // 32 px per shown lane plus the 2-px margin above the first: 130 with all four lanes, 2 with
  // none. 0 while the area is closed, unless |ignore_closed|.
  static int GetControlAreaHeight(bool ignore_closed);

  static LaneFlags ReadFlags();
  // The settings key telling whether the lane is shown.
  static const char* LaneKey(Lane lane);
  static void WriteShown(Lane lane, bool shown);
};

}  // namespace cantiva
