// The bottom track row of a long track list, scrolled to as a user scrolls, beside the overview
// strip at the bottom of the track view.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>

#include "page_fixture.h"
#include "song_builder.h"
#include "view/canvas/base_scrollbar.h"
#include "view/track/head/singer_head_item.h"
#include "view/track/scene/track_scene.h"
#include "view/track/scene/track_state.h"
#include "view/track/scene/track_widget.h"
#include "view/track/track_area.h"
#include "view/track/track_singer_list.h"

namespace cantiva::test {
namespace {

constexpr int kTracks = 12;

class TrackRowsReachTest : public TrackPageTest {
 protected:
  TrackWidget& view() const { return *page_->track_widget(); }
  // A rectangle of a widget in the page's coordinates.
  QRect InPage(const QWidget& widget, const QRect& rect) const {
    return QRect(widget.mapTo(page_, rect.topLeft()), rect.size());
  }
  // The last track's row in the track view, in the page's coordinates.
  QRect LastRow() const {
    const TrackScene& scene = *view().track_scene();
    const double top = scene.LaneAreaHeight() + (kTracks - 1) * scene.RowHeight();
    const QRect row = view()
                          .mapFromScene(QRectF(0, top, 10, scene.RowHeight()))
                          .boundingRect()
                          .adjusted(0, 0, 0, -1);
    return InPage(*view().viewport(), row);
  }
  QRect Strip() const {
    const BaseScrollbar& bar = *view().hor_bar();
    return InPage(bar, bar.rect());
  }
};

TEST_F(TrackRowsReachTest, TheOverviewLiesBelowTheRowsAndTheLastRowAndItsHeadScrollIntoView) {
  for (int index = 0; index < kTracks; ++index) AddSingTrack(work());
  OpenPage();
  const QRect rows = InPage(*view().viewport(), view().viewport()->rect());
  const QRect strip = Strip();
  // Rows and heads end together, above the strip: nothing scrolls under it.
  EXPECT_FALSE(rows.intersects(strip))
      << "rows end at " << rows.bottom() << ", strip from " << strip.top();
  EXPECT_EQ(InPage(*list().viewport(), list().viewport()->rect()).bottom(), rows.bottom());

  BaseScrollbar& scroll = *view().ver_bar();
  ASSERT_GT(scroll.maximum(), 0);
  scroll.setValue(scroll.maximum());
  QTest::qWait(0);
  const QRect row = LastRow();
  EXPECT_GE(row.top(), rows.top());
  EXPECT_LE(row.bottom(), rows.bottom());
  const SingerHeadItem& head = *list().HeadAt(kTracks);
  const QRect head_rect = InPage(head, head.rect());
  EXPECT_LE(head_rect.bottom(), rows.bottom());
  EXPECT_LE(std::abs(head_rect.top() - row.top()), 1);
}

}  // namespace
}  // namespace cantiva::test
