// A block of the new work dragged along its row in the editor window at a hand's pace.
#include <gtest/gtest.h>

#include <QTest>
#include <QUndoStack>

#include "hand_block_drag.h"
#include "main_window_fixture.h"
#include "view/edit/session/song_session.h"
#include "view/track/item/base_pattern_item.h"
#include "view/track/scene/track_state.h"
#include "view/track/scene/track_widget.h"

namespace cantiva::test {
namespace {

using BlockDragTest = MainWindowTest;

TEST_F(BlockDragTest, ABlockDraggedAtAHandsPaceMovesInOneUndoStep) {
  MakeWindow();
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  auto* tracks = window_->track_area()->findChild<TrackWidget*>();
  ASSERT_NE(tracks, nullptr);
  ASSERT_FALSE(tracks->state()->PatternItems().isEmpty());
  const BasePatternItem* block = tracks->state()->PatternItems().first();
  const std::shared_ptr<const Pattern> pattern = block->pattern();
  const int start = pattern->real_pos();
  QUndoStack* history = SongSession::instance()->stack();
  const int steps_before = history->count();
  const int playhead = control_.cur_play_tick();

  DragBlockAtAHandsPace(tracks, block);

  EXPECT_GT(pattern->real_pos(), start);
  EXPECT_EQ(history->count(), steps_before + 1);
  // A drag is no click: the playhead stays.
  EXPECT_EQ(control_.cur_play_tick(), playhead);
}

}  // namespace
}  // namespace cantiva::test
