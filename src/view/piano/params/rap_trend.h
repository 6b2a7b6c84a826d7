#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "works/bean/note/note.h"
#include "works/bean/pattern/sing_pattern.h"

namespace cantiva::params {

// The pitch trend of a rap note: the pitch its start and its end lean to, kept by the user
// (left_pitch, right_pitch) or given by the service (rap_ctrl_info), -1 where unset.

// How far a rhythm-rap note's trend may lean around its rap pitch; other rap patterns use one
// fixed band.
inline constexpr float kRhythmRapReach = 10;
inline constexpr float kFreeRapLow = 50;
inline constexpr float kFreeRapHigh = 70;
inline constexpr int kRhythmRapType = 1;
inline constexpr int kFreeRapType = 3;

struct TrendBounds {
  float lo;
  float hi;
};
TrendBounds TrendBoundsOf(const SingPattern& pattern, const Note& note);

// The pair shown for a note: the user's when both values are above 0, else the service's when
// both are, else none.
std::optional<std::pair<float, float>> ShownTrend(const Note& note);

// Which part of a note a rap drag holds.
enum class TrendGrip { kLeft, kRight, kWhole };
struct TrendHit {
  std::shared_ptr<const Note> note;
  TrendGrip grip;
};

// How wide each end zone of a note is, in pixels.
inline constexpr int kTrendEndZone = 10;

// The first note whose left end zone holds column x, else the first whose right end zone
// does, else the first whose middle does (`column(tick)` maps a pattern-relative tick). A note
// narrower than two zones offers only its ends.
std::optional<TrendHit> FindTrendHit(const SingPattern& pattern, int x,
                                     const std::function<int(int tick)>& column);

// One drag step by `delta`: an unset user value first takes the service's; an end moves only
// where its new value stays strictly between the bounds.
void DragTrend(Note& note, TrendGrip grip, float delta, const TrendBounds& bounds);

}  // namespace cantiva::params
