#pragma once

#include <QList>
#include <functional>

#include "works/bean/curve/curve_type.h"

namespace cantiva::params {

// The curve writes of the parameter canvas's gestures, on a pattern's curve in place.

// The ticks a pen or eraser move wrote, both ends included.
struct TickRun {
  int first;
  int last;
};

// One pen or eraser move from tick t0 at height fraction a to tick t1 at fraction b: every
// tick of the run gets a + (b - a) * k / |t1 - t0| (the single tick of t0 = t1 gets a). The
// pen writes the value where it lies within the type's range, the eraser -1 everywhere.
// Ticks outside the curve are skipped.
TickRun WriteStroke(QList<float>& curve, CurveType type, bool erase, int t0, int t1, float a,
                    float b);

// Before a fader drag: every tick of [start, end) whose value lies outside the type's range is
// filled, volume with its neutral 1.0, the others with the service's value (which may be -1).
void FillFaderRange(QList<float>& curve, CurveType type, int start, int end,
                    const std::function<float(int tick)>& service);

// A span of ticks from `start` to `end` (a rest between two selected notes).
struct TickGap {
  int start;
  int end;
};

// One fader move by `delta` (curve units, positive downwards) over [start, end), skipping the
// ticks strictly inside a gap and the ticks still unset after the fill. `shadow[v - start]`
// remembers how far a value was pushed past its bound, so it returns only when the pointer
// comes back past that point.
void MoveFader(QList<float>& curve, QList<float>& shadow, CurveType type, int start, int end,
               float delta, const QList<TickGap>& gaps);

}  // namespace cantiva::params
