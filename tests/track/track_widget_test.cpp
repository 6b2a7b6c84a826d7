/*
 * Drives the shown track widget with emitted scrollbar signals and with wheel, focus and mouse
 * events, then reads the effect from the view state, the scrollbars, the clipboard and the scene.
 * Tests that need tracks or a duration put them in the song before OpenView(). Results are read
 * straight after each event, so the handlers have to act synchronously.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "song_builder.h"
#include "track_fixture.h"
#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/track/item/base_pattern_item.h"
#include "works/bean/track/audio_track.h"

namespace cantiva::test {
namespace {

class TrackWidgetTest : public TrackViewTest {
 protected:
  int TickAtViewX(int x) const {
    return static_cast<int>(state_->scale_x()->SceneXToTick(widget_->mapToSceneForX(x)));
  }
};

TEST_F(TrackWidgetTest, DraggingAnEndOfTheBarZoomsAboutTheOtherEnd) {
  const struct {
    BaseScrollbar::UserScaleChangeAnchor anchor;
    bool right_edge_fixed;
  } cases[] = {{BaseScrollbar::kStartEnd, true}, {BaseScrollbar::kFarEnd, false}};
  work().set_duration(200 * 1920);
  OpenView();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.anchor);
    state_->scale_x()->set_scale_factor(1.0);
    // Tick 19200 of a 384000-tick song at the left edge leaves song on both sides of the view, so
    // neither end of the scroll range gets in the way of holding the fixed edge.
    widget_->AlignTickToX(19200, 0);
    const int fixed_x = c.right_edge_fixed ? widget_->viewport()->width() - 1 : 0;
    const int fixed_tick = TickAtViewX(fixed_x);
    emit widget_->hor_bar()->userAskChangeScaleBegin(c.anchor);
    // The signal carries a ratio of the bar's length: a bar half as long shows half the ticks, so
    // the factor goes from 1.0 to 1.0 / 0.5 = 2.0.
    emit widget_->hor_bar()->userAskChangeScale(0.5);
    EXPECT_DOUBLE_EQ(state_->scale_x()->scale_factor(), 2.0);
    EXPECT_NEAR(TickAtViewX(fixed_x), fixed_tick, 10);
  }
}

TEST_F(TrackWidgetTest, AltWheelScrollsAndZoomsNothing) {
  for (int index = 0; index < 12; ++index) AddAudioTrack(work());
  OpenView();
  // The two values are summed so that scrolling along either axis counts; the test leaves open
  // which one Alt picks.
  const int before =
      widget_->verticalScrollBar()->value() + widget_->horizontalScrollBar()->value();
  QWheelEvent wheel(QPointF(100, 100), widget_->viewport()->mapToGlobal(QPointF(100, 100)),
                    QPoint(), QPoint(0, -120), Qt::NoButton, Qt::AltModifier, Qt::NoScrollPhase,
                    false);
  QApplication::sendEvent(widget_->viewport(), &wheel);
  EXPECT_NE(widget_->verticalScrollBar()->value() + widget_->horizontalScrollBar()->value(),
            before);
  EXPECT_DOUBLE_EQ(state_->scale_y()->scale_factor(), 1.0);
  EXPECT_DOUBLE_EQ(state_->scale_x()->scale_factor(), 1.0);
}

TEST_F(TrackWidgetTest, FocusAimsTheClipboardAtTheBlocks) {
  OpenView();
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(widget_.get(), &in);
  EXPECT_EQ(clipboard_.focus, TrackClipboard::kFocusTrackView);
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(widget_.get(), &out);
  EXPECT_EQ(clipboard_.focus, TrackClipboard::kFocusNone);
}

TEST_F(TrackWidgetTest, PressesWaitForTheTransportToAllowEditing) {
  for (int index = 0; index < 2; ++index) AddAudioTrack(work());
  OpenView();
  control_.set_can_operate(false);
  QTest::mouseClick(widget_->viewport(), Qt::LeftButton, Qt::NoModifier,
                    ViewPoint(RowPoint(1, 960)));
  EXPECT_TRUE(state_->selected_tracks().isEmpty());
  control_.set_can_operate(true);
  // The same click now selects row 1, which shows that the first one hit a valid spot and was held
  // back by the transport alone.
  QTest::mouseClick(widget_->viewport(), Qt::LeftButton, Qt::NoModifier,
                    ViewPoint(RowPoint(1, 960)));
  EXPECT_EQ(state_->selected_tracks(), QList<int>{1});
}

TEST_F(TrackWidgetTest, RowsFollowTheLaneAreaHeight) {
  const auto singing = AddSingTrack(work());
  const auto sung = AddSingPattern(*singing, 0, 960);
  OpenView();
  // Set after OpenView(), so an item that is already placed has to move.
  widget_->scale_y()->set_control_area_height(130);
  EXPECT_EQ(state_->GetPatternItemByPattern(sung)->pos().y(), 130);
  EXPECT_EQ(scene().sceneRect().height(), 130 + 2 * 76);
}

}  // namespace
}  // namespace cantiva::test
