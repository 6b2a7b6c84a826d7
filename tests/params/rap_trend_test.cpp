/*
 * Tests the rap trend at two levels: first the plain functions that find a grip and apply a drag,
 * then whole strokes on a panel's canvas with undo and redo. A note carries a pair of pitches from
 * the service and a pair set by the user, where -1 means that the user value is unset. A drag
 * starts from the service's pair when no user pair is set, and the eraser returns the user pair to
 * -1.
 */
#include "view/piano/params/rap_trend.h"

#include <gtest/gtest.h>

#include <QTest>

#include "panel_fixture.h"
#include "view/canvas/scaled_x_axis.h"

namespace cantiva::test {
namespace {

using params::TrendGrip;

// Columns of ticks at one pixel per tick, for the hit zones.
int Identity(int tick) { return tick; }

struct HitCase {
  int x;
  bool hit;
  TrendGrip grip;
};

TEST(TrendHitTest, ANoteNarrowerThanTwoZonesOffersOnlyItsEnds) {
  SingPattern pattern(0, 1000);
  // The note covers columns 100 to 118, both ends included. Column 110 is nearer to the right end
  // yet still gives the left grip, so the left end wins where the two zones overlap.
  pattern.AddNote(std::make_shared<Note>(100, 18, 60));
  for (const HitCase c :
       {HitCase{100, true, TrendGrip::kLeft}, HitCase{110, true, TrendGrip::kLeft},
        HitCase{111, true, TrendGrip::kRight}, HitCase{118, true, TrendGrip::kRight},
        HitCase{99, false, {}}, HitCase{119, false, {}}}) {
    const auto hit = params::FindTrendHit(pattern, c.x, Identity);
    // An assertion, because the hit is dereferenced below.
    ASSERT_EQ(hit.has_value(), c.hit) << c.x;
    if (c.hit) {
      EXPECT_EQ(hit->grip, c.grip) << c.x;
    }
  }
  SingPattern wide(0, 1000);
  wide.AddNote(std::make_shared<Note>(100, 40, 60));
  // Column 120 is 20 px from either end of this note, outside both end zones, so the whole note is
  // gripped.
  EXPECT_EQ(params::FindTrendHit(wide, 120, Identity)->grip, TrendGrip::kWhole);
}

TEST(TrendDragTest, AValueReachingABoundExactlyIsNotStored) {
  SingPattern pattern(0, 1000);
  pattern.set_rap_type(params::kRhythmRapType);
  Note note(0, 480, 60);
  note.set_rap_pitch(60);
  note.set_rap_ctrl_info({62, 65});
  const auto bounds = params::TrendBoundsOf(pattern, note);
  // The band is the rap pitch of 60 plus and minus 10.
  ASSERT_FLOAT_EQ(bounds.lo, 50);
  ASSERT_FLOAT_EQ(bounds.hi, 70);

  // Unset user values start from the service's pair.
  params::DragTrend(note, TrendGrip::kWhole, 5, bounds);
  EXPECT_FLOAT_EQ(note.left_pitch(), 67);
  // Each side is tested by itself: 62 + 5 = 67 is stored, while 65 + 5 = 70 is refused and the
  // right side keeps 65.
  EXPECT_FLOAT_EQ(note.right_pitch(), 65);  // 70 is the bound itself
  params::DragTrend(note, TrendGrip::kLeft, 2.5f, bounds);
  EXPECT_FLOAT_EQ(note.left_pitch(), 69.5f);
  params::DragTrend(note, TrendGrip::kRight, -15, bounds);
  EXPECT_FLOAT_EQ(note.right_pitch(), 65);  // 50 is the bound itself
  params::DragTrend(note, TrendGrip::kRight, -14, bounds);
  EXPECT_FLOAT_EQ(note.right_pitch(), 51);

  pattern.set_rap_type(params::kFreeRapType);
  // In a free rap pattern the lower bound is a fixed constant instead of the note's pitch less 10.
  EXPECT_FLOAT_EQ(params::TrendBoundsOf(pattern, note).lo, params::kFreeRapLow);
}

class RapPanelTest : public PanelTest {
 protected:
  // Both notes are in the rap pattern before it is opened, and it is open before the panel is
  // added, so the panel starts in rap edit.
  RapPanelTest() {
    first_ = AddNote(480, 960);
    second_ = AddNote(1920, 960);
    Open(rap_track_, rap_pattern_);
    AddPanel();
    canvas_ = Canvas(0);
  }

  std::shared_ptr<Note> AddNote(int pos, int dur) {
    auto note = std::make_shared<Note>(pos, dur, 60);
    note->set_rap_pitch(60);
    note->set_rap_ctrl_info({58, 62});
    rap_pattern_->AddNote(note);
    return note;
  }
  int RapColumn(int tick) const {
    // Uses the rap pattern's own position; the inherited Column is tied to the plain pattern's.
    const double scene_x = state_->scale_x()->TickToSceneX(rap_pattern_->real_pos() + tick);
    return view_->mapFromScene(QPointF(scene_x, 0)).x();
  }

  std::shared_ptr<Note> first_;
  std::shared_ptr<Note> second_;
  RightWidget* canvas_;
};

TEST_F(RapPanelTest, ADragIsOneCommandFromThePairBeforeToTheCurrentPair) {
  ASSERT_TRUE(canvas_->rap_edit());
  ASSERT_EQ(canvas_->tool_type(), kToolFader);
  // Tick 960 is the middle of the first note, which runs from 480 to 1440, so the drag grips the
  // whole note.
  const int x = RapColumn(960);
  // A quarter of the height up moves the whole note by a quarter of its band of 20.
  Stroke(canvas_, {{x, 50}, {x, 25}});
  // 25 of 100 px is a quarter, and a quarter of 20 is 5: the pair 58, 62 becomes 63, 67.
  EXPECT_FLOAT_EQ(first_->left_pitch(), 63);
  EXPECT_FLOAT_EQ(first_->right_pitch(), 67);
  EXPECT_EQ(stack().count(), 1);
  Undo();
  EXPECT_FLOAT_EQ(first_->left_pitch(), 58);
  EXPECT_FLOAT_EQ(first_->right_pitch(), 62);
  Redo();
  EXPECT_FLOAT_EQ(first_->left_pitch(), 63);
}

TEST_F(RapPanelTest, AnEraserSweepOverTwoNotesIsOneStepAndOverNoNoteNone) {
  first_->set_left_pitch(61);
  first_->set_right_pitch(63);
  second_->set_left_pitch(55);
  second_->set_right_pitch(57);
  Bar(0)->OnEraseButtonClicked();
  // The press is inside the first note and the move ends inside the second, which starts at 1920.
  Stroke(canvas_, {{RapColumn(600), 50}, {RapColumn(2000), 50}});
  EXPECT_EQ(stack().count(), 1);
  EXPECT_FLOAT_EQ(first_->left_pitch(), -1);
  EXPECT_FLOAT_EQ(second_->right_pitch(), -1);
  Undo();
  EXPECT_FLOAT_EQ(first_->left_pitch(), 61);
  EXPECT_FLOAT_EQ(second_->right_pitch(), 57);

  // The erase is redone first because a new command pushed after an undo would replace the undone
  // one. The count would then be 1 either way and could not show that this stroke, beyond the
  // second note's end at 2880, adds nothing.
  Redo();
  Stroke(canvas_, {{RapColumn(3500), 50}, {RapColumn(3700), 50}});
  EXPECT_EQ(stack().count(), 1);
}

}  // namespace
}  // namespace cantiva::test
