/*
 * Drives the two horizontal scroll bars and the painter of the overview's bands with made-up
 * mouse, wheel and song input. The bar tests start from MakeBar, whose bar stands at value 0, and
 * read back slider geometry, values and signals; press, move and release build on one another,
 * because a drag is measured from its press. The band tests need no widget: they fill the song in
 * work() and compare the rectangles that TrackOverviewBands returns for a bar width and a visible
 * stretch of it.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "canvas_fixture.h"
#include "song_builder.h"
#include "view/canvas/cv_track_hor_scroll_bar.h"
#include "view/canvas/track_overview.h"

namespace cantiva::test {
namespace {

using ScrollbarTest = CanvasTest;

// A horizontal bar over values 0 .. 300 with a page of 100: 400 px long, its slider is 100 px
// long and moves (400 - 100) / 300 = 1 px per value.
template <typename Bar>
std::unique_ptr<Bar> MakeBar(int length = 400, int thickness = 30) {
  // Without a parent the returned pointer is the bar's only owner.
  auto bar = std::make_unique<Bar>(nullptr, Qt::Horizontal);
  bar->setRange(0, 300);
  bar->setPageStep(100);
  bar->resize(length, thickness);
  bar->show();
  return bar;
}

// The slider takes page / (range + page) of the bar, 400 * 100 / 400 = 100 px, and starts at value
// times pixels per value. In the last case a page of 1 would give 400 / 301 = 1.3 px, so the
// length is held at the bar's thickness of 8; then (400 - 8) / 300 = 1.307 px per value puts value
// 100 at 130.67, cut to 130.
TEST_F(ScrollbarTest, SliderGeometryFollowsValueAndPage) {
  const auto bar = MakeBar<BaseScrollbar>(400, 8);
  const struct {
    int value, page, begin;
    double length;
  } cases[] = {{0, 100, 0, 100}, {150, 100, 150, 100}, {300, 100, 300, 100}, {100, 1, 130, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    bar->setPageStep(c.page);
    bar->setValue(c.value);
    EXPECT_DOUBLE_EQ(bar->sliderLength(), c.length);
    EXPECT_EQ(bar->sliderBegin(), c.begin);
  }
  // Still the state of the last case. QRect's corner form includes both corners, so 130 .. 137 is
  // 8 px wide.
  EXPECT_EQ(bar->sliderRect(), QRect(QPoint(130, 0), QPoint(137, 7)));
}

TEST_F(ScrollbarTest, DraggingTheSliderBodyScrolls) {
  const auto bar = MakeBar<BaseScrollbar>(400, 8);
  QSignalSpy by_user(bar.get(), &BaseScrollbar::valueChangedByUser);
  EXPECT_DOUBLE_EQ(bar->sliderPosBase(), 1.0);
  // At value 0 the slider covers x 0 .. 99, so this press grabs its body; 40 px further at 1 px
  // per value is value 40.
  QTest::mouseMove(bar.get(), QPoint(50, 4));
  QTest::mousePress(bar.get(), Qt::LeftButton, {}, QPoint(50, 4));
  QTest::mouseMove(bar.get(), QPoint(90, 4));
  EXPECT_EQ(bar->value(), 40);
  EXPECT_GE(by_user.count(), 1);
  QTest::mouseRelease(bar.get(), Qt::LeftButton, {}, QPoint(90, 4));
}

TEST_F(ScrollbarTest, APressBesideAPlainSliderDoesNothing) {
  const auto bar = MakeBar<BaseScrollbar>(400, 8);
  // x 300 is bare track, beyond the slider's 0 .. 99. The bar neither pages towards the press nor
  // takes the 50-px move for a drag.
  QTest::mouseMove(bar.get(), QPoint(300, 4));
  QTest::mousePress(bar.get(), Qt::LeftButton, {}, QPoint(300, 4));
  QTest::mouseMove(bar.get(), QPoint(350, 4));
  QTest::mouseRelease(bar.get(), Qt::LeftButton, {}, QPoint(350, 4));
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(ScrollbarTest, NothingToScrollLeavesTheValue) {
  const auto bar = MakeBar<BaseScrollbar>(400, 8);
  bar->setRange(0, 0);
  // An empty range has no pixels per value; the ratio is 0 and the slider fills the bar. The press
  // below therefore lands on the slider, and the 60-px drag has to cope with that 0.
  EXPECT_DOUBLE_EQ(bar->sliderPosBase(), 0);
  EXPECT_DOUBLE_EQ(bar->sliderLength(), 400);
  QTest::mouseMove(bar.get(), QPoint(200, 4));
  QTest::mousePress(bar.get(), Qt::LeftButton, {}, QPoint(200, 4));
  QTest::mouseMove(bar.get(), QPoint(260, 4));
  EXPECT_EQ(bar->value(), 0);
  QTest::mouseRelease(bar.get(), Qt::LeftButton, {}, QPoint(260, 4));
}

TEST_F(ScrollbarTest, DraggingAnOverviewSliderEndAsksForARescale) {
  const auto bar = MakeBar<CvTrackHorScrollBar>();
  QSignalSpy begin(bar.get(), &BaseScrollbar::userAskChangeScaleBegin);
  QSignalSpy ratio(bar.get(), &BaseScrollbar::userAskChangeScale);
  QSignalSpy end(bar.get(), &BaseScrollbar::userAskChangeScaleEnd);
  // The slider covers 0 .. 99; its far end zone starts (30 + 4) / 2 = 17 px before the end.
  QTest::mouseMove(bar.get(), QPoint(95, 10));
  // Hovering alone announces the end under the pointer, before a button is down.
  ASSERT_EQ(begin.count(), 1);
  EXPECT_EQ(begin.at(0).at(0).value<BaseScrollbar::UserScaleChangeAnchor>(),
            BaseScrollbar::kFarEnd);
  QTest::mousePress(bar.get(), Qt::LeftButton, {}, QPoint(95, 10));
  EXPECT_TRUE(bar->userChangingScale());
  QTest::mouseMove(bar.get(), QPoint(195, 10));
  // Dragged 100 px outwards, the slider would be 100 + 100 = 200 px long, twice its length at the
  // press. The bar only asks for that ratio; changing the scale is left to whoever listens.
  ASSERT_EQ(ratio.count(), 1);
  EXPECT_DOUBLE_EQ(ratio.at(0).at(0).toDouble(), 2.0);
  // Never shorter than the bar is thick.
  QTest::mouseMove(bar.get(), QPoint(25, 10));
  // From 95 to 25 is -70 px, which would leave 100 - 70 = 30 px. That equals the thickness and is
  // already refused, so no second ratio arrives.
  EXPECT_EQ(ratio.count(), 1);
  QTest::mouseRelease(bar.get(), Qt::LeftButton, {}, QPoint(25, 10));
  EXPECT_EQ(end.count(), 1);
  EXPECT_EQ(bar->value(), 0);

  QTest::mouseMove(bar.get(), QPoint(3, 10));
  EXPECT_EQ(begin.last().at(0).value<BaseScrollbar::UserScaleChangeAnchor>(),
            BaseScrollbar::kStartEnd);
}

TEST_F(ScrollbarTest, TheWheelScrollsLikeAScrollBarAndIgnoresMostlyVerticalSwipes) {
  const auto bar = MakeBar<BaseScrollbar>(400, 8);
  bar->setSingleStep(1);
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
  const auto wheel = [&](QPoint angle) {
    QWheelEvent event({10, 4}, {10, 4}, {}, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(bar.get(), &event);
  };
  wheel({0, -120});
  const int down = bar->value();
  EXPECT_GT(down, 0);
  // A vertical wheel drives a horizontal bar as long as there is no sideways part; the 10 beside
  // -120 marks a drifting swipe, and the value stays where the first notch left it.
  wheel({10, -120});
  EXPECT_EQ(bar->value(), down);
  wheel({0, 120});
  EXPECT_EQ(bar->value(), 0);
}

// A band goes from 10 px high for one track over 6 for three down to 1 for thirty. The second band
// starts at 27 / n + 9 / n, for three tracks 9 + 3 = 12.
TEST_F(ScrollbarTest, OverviewBandsShrinkWithTheNumberOfTracks) {
  const struct {
    int tracks;
    double first_top, height;
  } cases[] = {{1, 2, 10}, {30, 2, 1}, {3, 2, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tracks);
    while (work().TrackSize() > 0) work().RemoveTrack(0);
    // The song outlives a case, hence the removal above. Each track gets one pattern, so that it
    // yields one band.
    for (int i = 0; i < c.tracks; ++i) AddSingPattern(*AddSingTrack(work()), 0, 1920);
    const auto bands = canvas::TrackOverviewBands(work(), 406, 0, 406);
    ASSERT_EQ(static_cast<int>(bands.size()), c.tracks);
    EXPECT_DOUBLE_EQ(bands[0].rect.top(), c.first_top);
    EXPECT_DOUBLE_EQ(bands[0].rect.height(), c.height);
    if (c.tracks > 1) {
      EXPECT_DOUBLE_EQ(bands[1].rect.top(), 27.0 / c.tracks + 9.0 / c.tracks);
    }
  }
}

TEST_F(ScrollbarTest, OverviewBandsLieAlongTheSongAndOnlyUnderTheSlider) {
  AddSingPattern(*AddSingTrack(work()), 19200, 9600);
  AddAudioTrack(work());
  // A bar of 406 px: 400 px of song (480 ticks per px) after a 3-px inset; two tracks share
  // the bar's height.
  const auto whole = canvas::TrackOverviewBands(work(), 406, 0, 406);
  ASSERT_EQ(whole.size(), 1u);
  // The pattern starts at 3 + 19200 / 480 = 43 and is 9600 / 480 = 20 px wide. The audio track
  // yields no band here but still counts for the height.
  EXPECT_EQ(whole[0].rect, QRectF(43, 2, 20, 9));
  EXPECT_EQ(whole[0].color, QColor("#FF8800"));
  const auto clipped = canvas::TrackOverviewBands(work(), 406, 50, 100);
  ASSERT_EQ(clipped.size(), 1u);
  // Limited to 50 .. 100, the band 43 .. 63 loses its first 7 px. A band wholly outside the
  // stretch is dropped, as the next check shows.
  EXPECT_EQ(clipped[0].rect, QRectF(50, 2, 13, 9));
  EXPECT_TRUE(canvas::TrackOverviewBands(work(), 406, 100, 200).empty());
}

TEST_F(ScrollbarTest, AnOverviewOfNoTrackOrAnEmptySongHasNoBands) {
  EXPECT_TRUE(canvas::TrackOverviewBands(work(), 406, 0, 406).empty());
  AddSingPattern(*AddSingTrack(work()), 0, 1920);
  // The pattern is already in place, so the empty result comes from the duration alone.
  work().set_duration(0);
  EXPECT_TRUE(canvas::TrackOverviewBands(work(), 406, 0, 406).empty());
}

}  // namespace
}  // namespace cantiva::test
