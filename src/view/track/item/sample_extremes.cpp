#include "view/track/item/sample_extremes.h"

#include <algorithm>
#include <cstring>

namespace cantiva {

namespace {

// Four samples the compiler keeps in one vector register and compares at once: a column at the
// track view's widest zoom looks at thousands of samples in each lane.
constexpr int kQuadSize = 4;
using Quad = float __attribute__((vector_size(kQuadSize * sizeof(float))));
// Two quads a step keep two comparisons of each kind under way, hiding each one's latency.
constexpr int kQuadsPerStep = 2;
constexpr int kStep = kQuadsPerStep * kQuadSize;

Quad Load(const float* at) {
  Quad quad;
  std::memcpy(&quad, at, sizeof quad);
  return quad;
}

// Lane by lane as std::max and std::min, so a NaN sample keeps the extreme.
Quad Higher(Quad extreme, Quad sample) { return extreme < sample ? sample : extreme; }
Quad Lower(Quad extreme, Quad sample) { return sample < extreme ? sample : extreme; }

}  // namespace

SampleExtremes FindExtremes(const float* from, const float* to, SampleExtremes start) {
  Quad highs[kQuadsPerStep];
  Quad lows[kQuadsPerStep];
  for (int quad = 0; quad < kQuadsPerStep; ++quad) {
    highs[quad] = Quad{} + start.high;
    lows[quad] = Quad{} + start.low;
  }
  for (; to - from >= kStep; from += kStep) {
    for (int quad = 0; quad < kQuadsPerStep; ++quad) {
      const Quad samples = Load(from + quad * kQuadSize);
      highs[quad] = Higher(highs[quad], samples);
      lows[quad] = Lower(lows[quad], samples);
    }
  }
  SampleExtremes extremes = start;
  for (; from < to; ++from) {
    extremes.high = std::max(extremes.high, *from);
    extremes.low = std::min(extremes.low, *from);
  }
  for (int quad = 0; quad < kQuadsPerStep; ++quad) {
    for (int lane = 0; lane < kQuadSize; ++lane) {
      extremes.high = std::max(extremes.high, highs[quad][lane]);
      extremes.low = std::min(extremes.low, lows[quad][lane]);
    }
  }
  return extremes;
}

}  // namespace cantiva
