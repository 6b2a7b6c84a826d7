// A block of the new work dragged along its row in the editor window at a hand's pace.
#include <gtest/gtest.h>

#include <QTest>
#include <QUndoStack>
#include <algorithm>

#include "main_window_fixture.h"
#include "view/edit/session/song_session.h"
#include "view/track/item/base_pattern_item.h"
#include "view/track/track_state.h"
#include "view/track/track_widget.h"

namespace cantiva::test {
namespace {

// A hand's drag: 130 px in 7 steps, 20 ms apart.
constexpr int kDragPixels = 130;
constexpr int kDragSteps = 7;
constexpr int kStepMs = 20;

using BlockDragTest = MainWindowTest;

TEST_F(BlockDragTest, ABlockDraggedAtAHandsPaceMovesInOneUndoStep) {
  MakeWindow();
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  auto* tracks = window_->track_area()->findChild<TrackWidget*>();
  ASSERT_NE(tracks, nullptr);
  ASSERT_FALSE(tracks->state()->PatternItems().isEmpty());
  const BasePatternItem* block = tracks->state()->PatternItems().first();
  const std::shared_ptr<Pattern> pattern = block->pattern();
  const int start = pattern->real_pos();
  QUndoStack* history = SongSession::instance()->stack();
  const int steps_before = history->count();
  const int playhead = control_.cur_play_tick();

  // Well inside the block, away from the edges that trim it.
  const QRectF box = block->boundingRect();
  const QPoint from = tracks->mapFromScene(
      block->mapToScene(QPointF(std::min(box.width() / 2, 30.0), box.center().y())));
  QWidget* viewport = tracks->viewport();
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
  for (int step = 1; step <= kDragSteps; ++step) {
    QTest::qWait(kStepMs);
    QTest::mouseMove(viewport, from + QPoint(kDragPixels * step / kDragSteps, 0));
  }
  QTest::qWait(kStepMs);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, from + QPoint(kDragPixels, 0));

  EXPECT_GT(pattern->real_pos(), start);
  EXPECT_EQ(history->count(), steps_before + 1);
  // A drag is no click: the playhead stays.
  EXPECT_EQ(control_.cur_play_tick(), playhead);
}

}  // namespace
}  // namespace cantiva::test
