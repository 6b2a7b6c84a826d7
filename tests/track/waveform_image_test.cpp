#include "view/track/item/waveform_image.h"

#include <gtest/gtest.h>

#include <QImage>

namespace cantiva::test {
namespace {

// The inked rows of one image column, top first.
QList<int> InkedRows(const QImage& image, int column) {
  QList<int> rows;
  for (int row = 0; row < image.height(); ++row) {
    if (qAlpha(image.pixel(column, row)) != 0) rows.append(row);
  }
  return rows;
}

QList<float> Samples(int count, float value) { return QList<float>(count, value); }

struct ColumnCase {
  const char* name;
  QList<QList<float>> channels;
  WaveformFrame frame;
  int column;
  QList<int> rows;
};

void ExpectColumns(const QList<ColumnCase>& cases) {
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage image = RenderWaveform(c.channels, c.frame);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), c.frame.end_column - c.frame.first_column);
    EXPECT_EQ(image.height(), c.frame.height);
    EXPECT_EQ(InkedRows(image, c.column), c.rows);
  }
}

// 1000 samples over 10 columns: 100 per column, so each column shows its window's peaks.
TEST(WaveformImageTest, PeaksRunFromTheCentreToEachExtreme) {
  const WaveformFrame mono{0, 10, 0, 10, 10};
  QList<float> rising = Samples(1000, 0.5f);
  for (int index = 500; index < 550; ++index) rising[index] = -0.2f;
  ExpectColumns({
      // Half the first window lies before the samples: both extremes restart from 0.
      {"window over the start", {Samples(1000, 0.5f)}, mono, 0, {2, 3, 4, 5}},
      {"positive window", {Samples(1000, 0.5f)}, mono, 5, {2, 3, 4, 5, 6, 7, 8}},
      {"mixed window", {rising}, mono, 5, {2, 3, 4, 5, 6}},
      {"full scale stays inside", {Samples(1000, -1.0f)}, mono, 5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"stereo lanes",
       {Samples(1000, 0.5f), Samples(1000, 1.0f)},
       {0, 10, 0, 10, 20},
       5,
       {2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
  });
}

// 100 samples over 10 columns: each column dots its ten samples.
TEST(WaveformImageTest, DotsMarkEverySampleOfTheColumnsWindow) {
  QList<float> steps = Samples(100, 0.0f);
  for (int index = 0; index < 10; ++index) steps[index] = -1.0f;
  ExpectColumns({
      {"two levels", {steps}, {0, 10, 0, 10, 10}, 1, {0, 5}},
      {"full scale stays inside", {Samples(100, 1.0f)}, {0, 10, 0, 10, 10}, 4, {9}},
      {"stereo lanes", {Samples(100, 0.0f), Samples(100, 1.0f)}, {0, 10, 0, 10, 20}, 4, {5, 19}},
      {"scrolled columns", {steps}, {0, 10, 1, 10, 10}, 0, {0, 5}},
  });
}

// 5 samples over 100 columns: one sample every 20 columns, from column 1.
TEST(WaveformImageTest, ZoomedInMonoDrawsAPointAndFillsBelowIt) {
  ExpectColumns({
      {"point column", {Samples(5, 0.0f)}, {0, 100, 0, 100, 10}, 21, {4, 5, 6, 7, 8, 9}},
      {"beside the point", {Samples(5, 0.0f)}, {0, 100, 0, 100, 10}, 22, {4, 5, 6}},
      {"between points", {Samples(5, 0.0f)}, {0, 100, 0, 100, 10}, 30, {}},
      {"full scale stays inside", {Samples(5, 1.0f)}, {0, 100, 0, 100, 10}, 41, {9}},
  });
}

TEST(WaveformImageTest, ZoomedInStereoJoinsThreePixelPointsInEachLane) {
  const QImage image = RenderWaveform({Samples(5, 0.0f), Samples(5, 0.0f)}, {0, 100, 0, 100, 20});
  ASSERT_FALSE(image.isNull());
  for (int column : {20, 21, 22}) {
    SCOPED_TRACE(column);
    EXPECT_EQ(InkedRows(image, column), (QList<int>{4, 5, 6, 14, 15, 16}));
  }
  // The lines between the points.
  EXPECT_EQ(InkedRows(image, 30), (QList<int>{5, 15}));
  const QImage full = RenderWaveform({Samples(5, -1.0f), Samples(5, -1.0f)}, {0, 100, 0, 100, 20});
  EXPECT_FALSE(InkedRows(full, 21).isEmpty());
  EXPECT_EQ(InkedRows(full, 21).last(), 19);
}

TEST(WaveformImageTest, NothingDrawableGivesNoImage) {
  const struct {
    const char* name;
    QList<QList<float>> channels;
    WaveformFrame frame;
  } cases[] = {
      {"empty span", {Samples(10, 0.5f)}, {5, 5, 0, 10, 10}},
      {"no samples", {QList<float>()}, {0, 10, 0, 10, 10}},
      {"no channels", {}, {0, 10, 0, 10, 10}},
      {"three channels", {Samples(10, 0), Samples(10, 0), Samples(10, 0)}, {0, 10, 0, 10, 10}},
      {"no columns", {Samples(10, 0.5f)}, {0, 10, 4, 4, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(RenderWaveform(c.channels, c.frame).isNull());
  }
}

}  // namespace
}  // namespace cantiva::test
