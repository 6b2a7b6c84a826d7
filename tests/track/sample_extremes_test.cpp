#include "view/track/item/sample_extremes.h"

#include <gtest/gtest.h>

#include <QList>
#include <limits>

namespace cantiva::test {
namespace {

SampleExtremes Extremes(const QList<float>& samples, SampleExtremes start) {
  return FindExtremes(samples.constData(), samples.constData() + samples.size(), start);
}

// Runs long enough for several whole steps of the vector loop and a few samples after them.
constexpr int kRunLength = 19;

// The highest and the lowest sample are found wherever in the run they stand.
TEST(SampleExtremesTest, FindsTheExtremesAtEveryPlace) {
  for (int place = 0; place < kRunLength; ++place) {
    SCOPED_TRACE(place);
    QList<float> samples(kRunLength, 0.1f);
    samples[place] = 0.9f;
    samples[(place + 7) % kRunLength] = -0.9f;
    const SampleExtremes extremes = Extremes(samples, {-1, 1});
    EXPECT_EQ(extremes.high, 0.9f);
    EXPECT_EQ(extremes.low, -0.9f);
  }
}

// A NaN sample, before or after the highest one, keeps what was found.
TEST(SampleExtremesTest, NaNSamplesArePassedOver) {
  for (int place = 0; place < kRunLength; ++place) {
    SCOPED_TRACE(place);
    QList<float> samples(kRunLength, 0.25f);
    samples[place] = 0.9f;
    samples[(place + 8) % kRunLength] = std::numeric_limits<float>::quiet_NaN();
    const SampleExtremes extremes = Extremes(samples, {-1, 1});
    EXPECT_EQ(extremes.high, 0.9f);
    EXPECT_EQ(extremes.low, 0.25f);
  }
}

TEST(SampleExtremesTest, TheStartCountsAmongTheSamples) {
  const struct {
    const char* name;
    QList<float> samples;
    SampleExtremes start;
    float high;
    float low;
  } cases[] = {
      {"no samples", {}, {-1, 1}, -1, 1},
      {"samples inside the start", QList<float>(kRunLength, 0.5f), {-1, 1}, 0.5f, 0.5f},
      {"a start of silence", QList<float>(kRunLength, 0.5f), {0, 0}, 0.5f, 0},
      {"samples below the start", QList<float>(kRunLength, -1.5f), {-1, 1}, -1, -1.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SampleExtremes extremes = Extremes(c.samples, c.start);
    EXPECT_EQ(extremes.high, c.high);
    EXPECT_EQ(extremes.low, c.low);
  }
}

}  // namespace
}  // namespace cantiva::test
