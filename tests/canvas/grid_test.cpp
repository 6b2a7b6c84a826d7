/*
 * Checks which ticks get a grid line and of which kind, then how the scene paints those lines.
 * Most tests call GridLines directly with the song, the grid type, the pixels per tick and a tick
 * range, and compare the resulting ticks. The last one sends the scene's background through a
 * recording device and sorts the lines by pen.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <optional>

#include "canvas_fixture.h"
#include "recording_paint_device.h"
#include "view/canvas/grid_lines.h"
#include "view/canvas/scaled_x_axis.h"

namespace cantiva::test {
namespace {

using canvas::GridLine;
using canvas::GridLineKind;
using canvas::GridLines;

using GridTest = CanvasTest;

// Without a kind the ticks of all lines are returned, in the order GridLines gave them.
QList<int> Ticks(const std::vector<GridLine>& lines, std::optional<GridLineKind> kind = {}) {
  QList<int> ticks;
  for (const GridLine& line : lines) {
    if (!kind || line.kind == *kind) ticks.append(line.tick);
  }
  return ticks;
}

TEST_F(GridTest, CellsBeatsAndBarsAreMarkedFromTheBarStart) {
  // Less than a bar asked for: the lines cover two bars.
  const auto lines = GridLines(work(), false, 0.1, 0, 1000);
  EXPECT_EQ(Ticks(lines), QList<int>({0, 240, 480, 720, 960, 1200, 1440, 1680, 1920, 2160, 2400,
                                      2640, 2880, 3120, 3360, 3600}));
  EXPECT_EQ(Ticks(lines, GridLineKind::kBar), QList<int>({0, 1920}));
  EXPECT_EQ(Ticks(lines, GridLineKind::kBeat), QList<int>({480, 960, 1440, 2400, 2880, 3360}));
  // The beat grid leaves out the 240-tick cell lines, so the lines are 480 apart.
  EXPECT_EQ(Ticks(GridLines(work(), true, 0.1, 0, 1000)),
            QList<int>({0, 480, 960, 1440, 1920, 2400, 2880, 3360}));
}

TEST_F(GridTest, DenseLinesWidenToBeatsBarsAndGroupsOfBars) {
  const struct {
    double px;
    int spacing;
  } cases[] = {{0.1, 240}, {0.07, 480}, {0.03, 960}, {0.0125, 1920}, {0.005, 5760}};
  // A 240-tick cell is 24 px wide at 0.1 and stays, but only 16.8 px at 0.07, where the lines go
  // to beats of 33.6 px. At 0.005 even a bar is just 9.6 px, and three bars make 28.8 px.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.px);
    const QList<int> ticks = Ticks(GridLines(work(), false, c.px, 0, kSongTicks));
    ASSERT_GT(ticks.size(), 2);
    for (int i = 1; i < ticks.size(); ++i) ASSERT_EQ(ticks[i] - ticks[i - 1], c.spacing);
    EXPECT_LT(ticks.last(), kSongTicks);
    // Together with the check above: the last line lies before the song end, and no further line
    // would have fitted.
    EXPECT_GE(ticks.last(), kSongTicks - c.spacing);
  }
}

TEST_F(GridTest, ATimeSignatureChangeRestartsTheBars) {
  // Bar indices count from 0, so 3/4 begins at tick 1920 and its bars are 1440 long: 1920, 3360,
  // 4800. The beats are counted from those starts, as in 3360 + 480 = 3840.
  work().AddBeat(1, 3, 4);
  const auto lines = GridLines(work(), true, 0.1, 0, 5000);
  EXPECT_EQ(Ticks(lines, GridLineKind::kBar), QList<int>({0, 1920, 3360, 4800}));
  EXPECT_TRUE(Ticks(lines, GridLineKind::kBeat).contains(2400));
  EXPECT_TRUE(Ticks(lines, GridLineKind::kBeat).contains(3840));
}

TEST_F(GridTest, LinesStopAtTheSongLengthAndStartOneBarBeforeTheLeftEdge) {
  work().set_duration(2000);
  EXPECT_EQ(Ticks(GridLines(work(), true, 0.1, 0, 10000)), QList<int>({0, 480, 960, 1440, 1920}));
  work().set_duration(kSongTicks);
  // Tick 10000 lies in the bar from 9600, so the lines begin one bar earlier at 7680.
  const QList<int> from_middle = Ticks(GridLines(work(), true, 0.1, 10000, 11000));
  EXPECT_EQ(from_middle.first(), 7680);
  EXPECT_EQ(from_middle.last(), 10560);
}

TEST_F(GridTest, TheSceneDrawsSolidBarAndBeatLinesAndDashedCellLinesDownTheScene) {
  const auto view = MakeView(false, {1000, 400}, 1000);
  RecordingPaintDevice device({400, 300});
  {
    QPainter painter(&device);
    view->grid_scene()->drawBackground(&painter, QRectF(0, 0, 100, 300));
  }
  QList<double> solid;
  QList<double> dashed;
  for (const auto& line : device.lines()) {
    EXPECT_EQ(line.pen.color(), QColor(0x3F4244));
    EXPECT_EQ(line.line.y1(), 0);
    // The lines run down the whole scene, although only 300 px of it were asked for.
    EXPECT_EQ(line.line.y2(), 1000);
    (line.pen.dashPattern().isEmpty() ? solid : dashed).append(line.line.x1());
  }
  // 100 px show ticks 0 .. 1000; the grid is worked out over two bars.
  EXPECT_EQ(solid, QList<double>({0, 48, 96, 144, 192, 240, 288, 336}));
  EXPECT_EQ(dashed, QList<double>({24, 72, 120, 168, 216, 264, 312, 360}));
  EXPECT_EQ(device.lines().last().pen.dashPattern(), QList<qreal>({3, 6}));
}

}  // namespace
}  // namespace cantiva::test
