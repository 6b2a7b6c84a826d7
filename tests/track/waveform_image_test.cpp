#include "view/track/item/waveform_image.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <algorithm>
#include <string>

#include "view/common/theme/track_theme.h"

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

// Every distinct pixel value of the image.
QSet<QRgb> Colours(const QImage& image) {
  QSet<QRgb> colours;
  for (int row = 0; row < image.height(); ++row) {
    for (int column = 0; column < image.width(); ++column) colours.insert(image.pixel(column, row));
  }
  return colours;
}

QList<int> RowsFromTo(int first, int last) {
  QList<int> rows;
  for (int row = first; row <= last; ++row) rows.append(row);
  return rows;
}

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

// A stereo block of 900 samples over scene columns 1 to 10, 100 samples per column, drawn from
// scene column 0 to 10 in two lanes of ten rows (centres at rows 5 and 15). Column k's window
// holds samples 100k-150 to 100k-51; the samples after the last window are loud, so a window
// that reaches one sample too far shows it.
struct PeaksFixture {
  static constexpr int kSamples = 900;
  QList<QList<float>> channels{Samples(kSamples, 1.0f), Samples(kSamples, 1.0f)};
  WaveformFrame frame{1, 10, 0, 11, 20};

  PeaksFixture() {
    // Per column 1 to 9: the window's level in each lane.
    const float left[] = {0.4f, 0.2f, 0.0f, -0.2f, 0.0f, 0.0f, -0.6f, 0.8f, 0.0f};
    const float right[] = {-0.4f, 0.6f, 0.0f, 0.2f, 1.0f, 0.4f, 0.4f, 0.4f, 0.4f};
    for (int column = 1; column <= 9; ++column) {
      for (int index = std::max(WindowStart(column), 0); index < WindowStart(column) + 100;
           ++index) {
        channels[0][index] = left[column - 1];
        channels[1][index] = right[column - 1];
      }
    }
    // Single samples at a window's first or last place, or in its middle.
    channels[0][WindowStart(3)] = 0.6f;
    channels[0][WindowStart(3) + 99] = -0.6f;
    channels[0][WindowStart(4)] = 1.0f;
    channels[0][WindowStart(5) + 99] = 1.5f;
    channels[0][WindowStart(6)] = -1.5f;
    channels[0][WindowStart(9) + 50] = 0.4f;
  }
  static int WindowStart(int column) { return 100 * column - 150; }
};

// The whole image at the widest zoom, column by column: the top lane then the bottom lane.
TEST(WaveformImageTest, PeaksPictureOfAStereoBlock) {
  const PeaksFixture fixture;
  const QImage image = RenderWaveform(fixture.channels, fixture.frame);
  ASSERT_EQ(image.size(), QSize(11, 20));
  const struct {
    const char* what;
    int top_first, top_last, bottom_first, bottom_last;
  } columns[] = {
      {"before the content: both centres only", 5, 5, 15, 15},
      {"window over the start: extremes restart from 0", 3, 5, 15, 17},
      {"even level", 4, 6, 12, 18},
      {"extremes at the window's first and last sample", 2, 8, 15, 15},
      {"a full-scale first sample", 0, 6, 14, 16},
      {"over full scale stops at the lane's top", 0, 5, 10, 19},
      {"under full scale stops at the lane's bottom", 5, 9, 13, 17},
      {"a window below zero reaches as far both ways", 2, 8, 13, 17},
      {"loud level", 1, 9, 13, 17},
      {"one sample in the middle", 3, 5, 13, 17},
      {"window over the end: both centres only", 5, 5, 15, 15},
  };
  for (int column = 0; column < image.width(); ++column) {
    SCOPED_TRACE(columns[column].what);
    EXPECT_EQ(InkedRows(image, column),
              RowsFromTo(columns[column].top_first, columns[column].top_last) +
                  RowsFromTo(columns[column].bottom_first, columns[column].bottom_last));
  }
  EXPECT_EQ(Colours(image),
            (QSet<QRgb>{0, qRgba(qRed(theme::track::kContentInk), qGreen(theme::track::kContentInk),
                                 qBlue(theme::track::kContentInk), 255)}));
}

TEST(WaveformImageTest, PeaksOfAScrolledFrameAreThoseColumnsOfTheWholePicture) {
  PeaksFixture fixture;
  const QImage whole = RenderWaveform(fixture.channels, fixture.frame);
  fixture.frame.first_column = 3;
  fixture.frame.end_column = 8;
  EXPECT_EQ(RenderWaveform(fixture.channels, fixture.frame), whole.copy(3, 0, 5, 20));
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

// The image as text, a row a line: '#' where it is inked.
std::string Picture(const QImage& image) {
  std::string picture;
  for (int row = 0; row < image.height(); ++row) {
    for (int column = 0; column < image.width(); ++column) {
      picture += qAlpha(image.pixel(column, row)) != 0 ? '#' : '.';
    }
    picture += '\n';
  }
  return picture;
}

// Four samples a lane over 32 columns: a point every eight columns from column 1, each joined
// to the one before by a line, the top lane in rows 0 to 5 and the bottom lane below it.
TEST(WaveformImageTest, ZoomedInStereoPicture) {
  const QImage image =
      RenderWaveform({{0.0f, 1.0f, -1.0f, 0.5f}, {0.0f, -0.5f, 0.5f, 1.0f}}, {0, 32, 0, 32, 12});
  EXPECT_EQ(Picture(image),
            ".......####.............###.....\n"
            "###.###.####............###.....\n"
            "####........#.........#####.....\n"
            "###..........#.......#..........\n"
            "###...........##...##...........\n"
            "...............####.....###.....\n"
            "...............############.....\n"
            "...............####.....###.....\n"
            "###.........#######.............\n"
            "############....................\n"
            "###.....###.....................\n"
            "........###.....................\n");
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
