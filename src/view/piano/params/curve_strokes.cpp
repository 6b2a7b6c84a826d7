/*
 * Applies pen, eraser and fader gestures directly to a curve, tick by tick, without changing its
 * length. A fader drag needs FillFaderRange first, since MoveFader skips out-of-range values, and
 * then the same shadow list and start for each move, because shadow slots are counted from start.
 */
#include "view/piano/params/curve_strokes.h"

#include <algorithm>
#include <cstdlib>

#include "view/piano/params/curve_values.h"

namespace cantiva::params {

namespace {

bool InsideCurve(const QList<float>& curve, int tick) { return tick >= 0 && tick < curve.size(); }

bool InsideGap(const QList<TickGap>& gaps, int tick) {
  return std::any_of(gaps.cbegin(), gaps.cend(),
                     [tick](const TickGap& gap) { return gap.start < tick && tick < gap.end; });
}

}  // namespace

TickRun WriteStroke(QList<float>& curve, CurveType type, bool erase, int t0, int t1, float a,
                    float b) {
  const int steps = std::abs(t1 - t0);
  const int direction = t1 >= t0 ? 1 : -1;
  for (int k = 0; k <= steps; ++k) {
    const int tick = t0 + direction * k;
    if (!InsideCurve(curve, tick)) continue;
    if (erase) {
      curve[tick] = kErasedValue;
      continue;
    }
    // A single-tick stroke would divide by zero. From tick 10 at 0.2 to tick 14 at 0.6, tick 12
    // gets 0.4, which is 0.8 for volume.
    const float fraction = steps == 0 ? a : a + (b - a) * static_cast<float>(k) / steps;
    const float value = FractionToValue(type, fraction);
    if (RangeOf(type).Contains(value)) curve[tick] = value;
  }
  // Ordered even for a leftward stroke, and not cut to the curve's bounds.
  return {std::min(t0, t1), std::max(t0, t1)};
}

void FillFaderRange(QList<float>& curve, CurveType type, int start, int end,
                    const std::function<float(int tick)>& service) {
  for (int tick = std::max(0, start); tick < end && tick < curve.size(); ++tick) {
    if (RangeOf(type).Contains(curve.at(tick))) continue;
    curve[tick] = type == CurveType::kVolume ? DefaultOf(type) : service(tick);
  }
}

void MoveFader(QList<float>& curve, QList<float>& shadow, CurveType type, int start, int end,
               float delta, const QList<TickGap>& gaps) {
  const ValueRange range = RangeOf(type);
  for (int tick = std::max(0, start); tick < end && tick < curve.size(); ++tick) {
    // Counted from the unclamped start: with start -2, tick 0 uses slot 2.
    const int slot = tick - start;
    if (slot >= shadow.size() || InsideGap(gaps, tick)) continue;
    const float value = curve.at(tick);
    // Neither the user nor the service gave this tick a value: the fader leaves it unset.
    if (!range.Contains(value)) continue;
    const float pushed = shadow.at(slot);
    // A zero shadow marks a tick not moved yet. In a 0 to 1 range, 0.9 moved by -0.3 stores 1.2
    // and shows 1; moving back by 0.1 stores 1.1 and still shows 1, and a further 0.2 brings the
    // curve to 0.9.
    if (pushed == 0 || (value > range.min + kFaderEpsilon && value < range.max - kFaderEpsilon)) {
      const float moved = value - delta;
      shadow[slot] = moved;
      curve[tick] = std::clamp(moved, range.min, range.max);
    } else {
      shadow[slot] = pushed - delta;
      if (range.Contains(shadow.at(slot))) curve[tick] = shadow.at(slot);
    }
  }
}

}  // namespace cantiva::params
