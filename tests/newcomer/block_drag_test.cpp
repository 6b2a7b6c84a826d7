// A newcomer drags the new work's block along its row at a hand's pace.
#include <gtest/gtest.h>

#include <QUndoStack>

#include "hand_block_drag.h"
#include "newcomer_fixture.h"
#include "view/create/create_main_window.h"
#include "view/edit/session/song_session.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/piano_widget.h"
#include "view/track/item/base_pattern_item.h"
#include "view/track/scene/track_state.h"
#include "view/track/scene/track_widget.h"
#include "works/bean/pattern/sing_pattern.h"

namespace cantiva::test {
namespace {

TEST_F(NewcomerTest, ABlockDraggedAtAHandsPaceMovesInOneUndoStep) {
  SignInWithQrCode();
  CreateMainWindow* editor = StartCreation();
  ASSERT_NE(editor, nullptr);
  auto* tracks = editor->track_area()->findChild<TrackWidget*>();
  ASSERT_NE(tracks, nullptr);
  // Holding the pattern lets its position be read again after the drag, from the same object.
  const std::shared_ptr<const SingPattern> pattern = Roll()->state()->pattern();
  const BasePatternItem* block = tracks->state()->GetPatternItemByPattern(pattern);
  ASSERT_NE(block, nullptr);
  const int start = pattern->real_pos();
  QUndoStack* history = SongSession::instance()->stack();
  // Counted after the work is open, so steps pushed while it was being created do not matter.
  const int steps_before = history->count();

  // An open pattern does not yet mean that editing is unlocked, so the drag waits for it.
  ASSERT_TRUE(AwaitEditing()) << "the editor never took gestures";
  DragBlockAtAHandsPace(tracks, block);

  EXPECT_GT(pattern->real_pos(), start);
  // Exactly one more: a drag that pushed a step for each mouse move would raise the count further.
  EXPECT_EQ(history->count(), steps_before + 1);
}

}  // namespace
}  // namespace cantiva::test
