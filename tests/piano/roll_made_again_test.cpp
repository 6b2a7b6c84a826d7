#include <gtest/gtest.h>

#include <QTest>

#include "roll_fixture.h"
#include "view/piano/roll/sing_note_item.h"

namespace cantiva::test {
namespace {

// A note command keeps no pointer to the roll it was made in: the roll may be gone and another
// made (with another pattern open) by the time it is undone or redone.
class RollMadeAgainTest : public RollTest {
 protected:
  RollMadeAgainTest() {
    Open(track_, pattern_);
    UseTool(MenuEditObj::CONTROL_PEN);
  }

  void DrawAt(int tick, int pitch) {
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, ViewPoint(tick, pitch));
  }
};

TEST_F(RollMadeAgainTest, ADrawnNoteIsUndoneAndRedoneInTheRollMadeSince) {
  DrawAt(2100, 64);
  ASSERT_EQ(pattern_->notes().size(), 1);
  const auto note = pattern_->notes().front();

  page_.reset();
  MakeRoll();
  Open(track_, second_);
  Undo();

  EXPECT_TRUE(pattern_->notes().isEmpty());
  EXPECT_EQ(state_->pattern(), pattern_);
  EXPECT_EQ(state_->NoteItemOf(note), nullptr);

  Open(track_, second_);
  Redo();

  ASSERT_EQ(pattern_->notes().size(), 1);
  EXPECT_EQ(pattern_->notes().front(), note);
  EXPECT_EQ(state_->pattern(), pattern_);
  SingNoteItem* item = state_->NoteItemOf(note);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isSelected());
}

}  // namespace
}  // namespace cantiva::test
