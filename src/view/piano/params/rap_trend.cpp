/*
 * Computes rap trends from notes and patterns alone, with no widget involved. A drag starts with
 * FindTrendHit, and its steps then pass the result of TrendBoundsOf to DragTrend, the one function
 * here that writes to a note.
 */
#include "view/piano/params/rap_trend.h"

namespace cantiva::params {

namespace {

// Moves a value only when it stays strictly inside the bounds.
float Nudged(float value, float delta, const TrendBounds& bounds) {
  // A step that would reach or pass a bound is refused, not clamped: between 50 and 70, 69 moved
  // by 2 stays 69.
  const float moved = value + delta;
  return bounds.lo < moved && moved < bounds.hi ? moved : value;
}

}  // namespace

TrendBounds TrendBoundsOf(const SingPattern& pattern, const Note& note) {
  if (pattern.rap_type() == kRhythmRapType) {
    // A rap pitch of 64 gives the band 54 to 74.
    return {note.rap_pitch() - kRhythmRapReach, note.rap_pitch() + kRhythmRapReach};
  }
  return {kFreeRapLow, kFreeRapHigh};
}

std::optional<std::pair<float, float>> ShownTrend(const Note& note) {
  if (note.left_pitch() > 0 && note.right_pitch() > 0) {
    return std::pair{note.left_pitch(), note.right_pitch()};
  }
  const auto& service = note.rap_ctrl_info();
  if (service.first > 0 && service.second > 0) return service;
  return std::nullopt;
}

std::optional<TrendHit> FindTrendHit(const SingPattern& pattern, int x,
                                     const std::function<int(int tick)>& column) {
  // Left ends take precedence over right ends, which take precedence over middles, so a
  // pointer where two notes meet takes the later note's start.
  for (const TrendGrip grip : {TrendGrip::kLeft, TrendGrip::kRight, TrendGrip::kWhole}) {
    for (const auto& note : pattern.notes()) {
      const int x1 = column(note->pos());
      const int x2 = column(note->pos() + note->dur());
      // For a note over columns 100 to 130, the left zone is 100 to 110, the right 120 to 130 and
      // the middle 111 to 119.
      const bool hit = grip == TrendGrip::kLeft ? x1 <= x && x <= x1 + kTrendEndZone
                       : grip == TrendGrip::kRight
                           ? x2 - kTrendEndZone <= x && x <= x2
                           : x1 + kTrendEndZone < x && x < x2 - kTrendEndZone;
      if (hit) return TrendHit{note, grip};
    }
  }
  return std::nullopt;
}

void DragTrend(Note& note, TrendGrip grip, float delta, const TrendBounds& bounds) {
  // Unset ends are filled before the step, since -1 plus a small delta would lie below the band
  // and be refused.
  if (note.left_pitch() < 0) note.set_left_pitch(note.rap_ctrl_info().first);
  if (note.right_pitch() < 0) note.set_right_pitch(note.rap_ctrl_info().second);
  // The ends are tested separately, so a whole drag can change the slope: with bounds 50 and 70,
  // 69 and 60 moved by 2 become 69 and 62.
  if (grip != TrendGrip::kRight) note.set_left_pitch(Nudged(note.left_pitch(), delta, bounds));
  if (grip != TrendGrip::kLeft) note.set_right_pitch(Nudged(note.right_pitch(), delta, bounds));
}

}  // namespace cantiva::params
