#pragma once

namespace cantiva {

struct SampleExtremes {
  float high = 0;
  float low = 0;
};

// The highest and lowest of the samples from `from` up to `to`, counting `start` among them as
// std::max and std::min would: a NaN sample leaves them as they were.
SampleExtremes FindExtremes(const float* from, const float* to, SampleExtremes start);

}  // namespace cantiva
