/*
 * Checks the zoom limits and change signals of the time axis and the two row axes. The time axis
 * is reached through a shown view, because its lower limit comes from the viewport width and the
 * song length, and its upper one from the view's grid. The row axes are built alone, without a
 * view.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "canvas_fixture.h"
#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"

namespace cantiva::test {
namespace {

using AxesTest = CanvasTest;

TEST_F(AxesTest, TheLargestTimeZoomDependsOnTheGrid) {
  const auto roll = MakeView(false);
  const auto tracks = MakeView(true);
  // 1000 lies above the cell grid's limit of 30 but below the beat grid's 3000, so one view cuts
  // the request and the other keeps it.
  roll->scale_x()->set_scale_factor(1000);
  tracks->scale_x()->set_scale_factor(1000);
  EXPECT_DOUBLE_EQ(roll->scale_x()->scale_factor(), 30);
  EXPECT_DOUBLE_EQ(tracks->scale_x()->scale_factor(), 1000);
  tracks->scale_x()->set_scale_factor(5000);
  EXPECT_DOUBLE_EQ(tracks->scale_x()->scale_factor(), 3000);
}

TEST_F(AxesTest, TheSmallestTimeZoomFitsTheSongIntoTheViewportAndStopsTheWheel) {
  const auto view = MakeView(true, {2000, 300});
  const double smallest = 2000 / 0.1 / 192000;
  EXPECT_NEAR(smallest, 0.104, 0.001);
  EXPECT_DOUBLE_EQ(view->scale_x()->MinScaleFactor(), smallest);
  for (int notch = 0; notch < 20; ++notch) {
    SendWheel(view->viewport(), {500, 100}, {0, -120}, Qt::ControlModifier);
  }
  EXPECT_DOUBLE_EQ(view->scale_x()->scale_factor(), smallest);
}

TEST_F(AxesTest, ASongWithoutLengthCountsAsOneTick) {
  // Set before the view is made, since MakeView asks for factor 1 and the limits apply to that
  // too.
  work().set_duration(0);
  const auto view = MakeView(false, {500, 300});
  EXPECT_DOUBLE_EQ(view->scale_x()->MinScaleFactor(), 500 / 0.1);
  // The lower limit wins over the upper one.
  EXPECT_DOUBLE_EQ(view->scale_x()->scale_factor(), 5000);
}

TEST_F(AxesTest, RowAxesKeepTheirRowsWithinTheirLimits) {
  TrackScaleYAxis tracks(nullptr, 1);
  PianoScaleYAxis pitches(nullptr, 1);
  const struct {
    BaseScale* axis;
    double asked, rows;
  } cases[] = {{&tracks, 0.5, 76}, {&tracks, 3, 160},   {&tracks, 1.5, 114},
               {&pitches, 0.1, 8}, {&pitches, 10, 128}, {&pitches, 2, 38}};
  // At factor 1 the rows are 76 and 19 high: 1.5 gives 114 and 2 gives 38, while 3 would give 228
  // and stops at 160, and 0.1 would give 1.9 and stops at 8.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    c.axis->set_scale_factor(c.asked);
    EXPECT_NEAR(c.axis->base() * c.axis->scale_factor(), c.rows, 1e-9);
  }
}

TEST_F(AxesTest, SettingTheSameFactorStillAnnouncesIt) {
  const auto view = MakeView(false);
  // Attached after MakeView, so that its own factor change is not counted.
  QSignalSpy changed(view->scale_x(), &BaseScale::ScaleChanged);
  view->scale_x()->set_scale_factor(view->scale_x()->scale_factor());
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(AxesTest, TheLaneAreaHeightIsStoredAndAnnounced) {
  TrackScaleYAxis tracks(nullptr, 1);
  QSignalSpy changed(&tracks, &TrackScaleYAxis::TrackHeightChanged);
  tracks.set_control_area_height(42.5f);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_FLOAT_EQ(tracks.control_area_height(), 42.5f);
}

TEST_F(AxesTest, NeedUpdateReportsEachChangeOfFactorOrScrollOnce) {
  const auto view = MakeView(false);
  ScaledXAxis* axis = view->scale_x();
  // The query also clears the pending state; this call uses up what MakeView left behind.
  axis->NeedUpdate();
  EXPECT_FALSE(axis->NeedUpdate());
  axis->set_scale_factor(2);
  EXPECT_TRUE(axis->NeedUpdate());
  EXPECT_FALSE(axis->NeedUpdate());
  view->hor_bar()->setValue(300);
  EXPECT_TRUE(axis->NeedUpdate());
  view->ver_bar()->setValue(40);
  EXPECT_TRUE(axis->NeedUpdate());
  EXPECT_FALSE(axis->NeedUpdate());
}

TEST_F(AxesTest, TheSceneFollowsTheFactorAndTheLeftPadding) {
  const auto view = MakeView(false, {1000, 400}, 640);
  TestCanvasScene* scene = view->grid_scene();
  scene->set_left_padding(32);
  view->scale_x()->set_scale_factor(2);
  // 192000 ticks at 0.2 px are 38400 px; the padding moves the left edge without adding to the
  // width.
  EXPECT_EQ(scene->sceneRect(), QRectF(-32, 0, kSongTicks * 0.1 * 2, 640));
}

}  // namespace
}  // namespace cantiva::test
