/*
 * Tests the anchor tool of the piano roll through mouse events: placing, dragging and deleting
 * nodes, then applying them to the pitch curve or cancelling them. Presses, moves and releases go
 * to the roll; the tests then read the layer's nodes, the pattern's curve and the undo history.
 * Node positions count ticks from the start of the work, while curve positions count from the
 * start of the pattern, so a node at kP + 1000 belongs to curve tick 1000. A curve value of -1
 * means unset.
 */
#include <gtest/gtest.h>

#include "pitch_fixture.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/piano/roll/anchor_layer.h"
#include "view/undo/command/params/anchor_command.h"
#include "view/undo/command/params/curve_edit_command.h"

namespace cantiva::test {
namespace {

constexpr int kP = 1920;  // the open pattern's start
constexpr double kTolerance = 1e-3;

class AnchorTest : public PitchTest {
 protected:
  AnchorTest() { UsePitchTool(MenuEditObj::CONTROL_ANCHOR_POINT); }

  // Fetched anew on each call, because a test may build another roll, and with it another layer.
  AnchorLayer& layer() const { return *editor()->anchor_layer(); }
  int NodeCount() const { return static_cast<int>(layer().nodes().points().size()); }
  QPointF NodeAt(int index) const { return *layer().nodes().points().at(index); }
  // The scene point of a node, as the layer draws it.
  QPointF NodePoint(int index) const {
    // Only x needs scaling, from ticks to pixels; y is already a scene height.
    return QPointF(NodeAt(index).x() * state_->scale_x()->PixelsPerTick(), NodeAt(index).y());
  }
  // The point is worked out once, before the press. The buttons move with the nodes, so asking for
  // their place again after the press could give another point.
  void Click(const QPointF& point, Qt::MouseButton button = Qt::LeftButton) {
    Press(point, button);
    Release(point, button);
  }
  QPointF ApplyButton() const {
    return QRectF(AnchorLayer::GetApplyButtonRect(layer().GetAllNodesAreaRectExpanded())).center();
  }
  QPointF CancelButton() const {
    return QRectF(AnchorLayer::GetCancelButtonRect(layer().GetAllNodesAreaRectExpanded())).center();
  }
  const QUndoCommand* Entry(int index) const { return stack().command(index); }
};

TEST_F(AnchorTest, AClickOnEmptySpaceAddsANodeThatIsNotGrabbed) {
  Press(At(kP + 1000, 60));
  // The node is there from the press on, before any release.
  EXPECT_EQ(NodeCount(), 1);
  Move(At(kP + 1400, 64));
  EXPECT_EQ(NodeAt(0).x(), kP + 1000);
  Release(At(kP + 1400, 64));
  EXPECT_EQ(HistoryTexts(), QStringList{"编辑锚点"});
  // A second press on the node grabs it and drags it.
  Press(NodePoint(0));
  Move(At(kP + 1400, 64));
  Release(At(kP + 1400, 64));
  ASSERT_EQ(NodeCount(), 1);
  EXPECT_EQ(NodeAt(0).x(), kP + 1400);
}

TEST_F(AnchorTest, ARightReleaseOnAGrabbedNodeDeletesIt) {
  // On empty space the right button adds a node just as the left one does; only on an existing
  // node does it delete.
  Click(At(kP + 1000, 60), Qt::RightButton);
  ASSERT_EQ(NodeCount(), 1);
  Click(NodePoint(0), Qt::RightButton);
  EXPECT_EQ(NodeCount(), 0);
}

TEST_F(AnchorTest, ADragStopsAtThePatternsEdges) {
  Click(At(kP + 1000, 60));
  Press(NodePoint(0));
  Move(At(kP + 1200, 60));
  // The pattern's end tick already counts as outside. Moves to it or before the start are ignored
  // rather than clamped, so the node keeps the last position inside, kP + 1200.
  Move(At(kP + kPatternDur, 60));
  Move(At(kP - 10, 60));
  Release(At(kP - 10, 60));
  EXPECT_EQ(NodeAt(0).x(), kP + 1200);
}

TEST_F(AnchorTest, OfTwoNodesAtOneTickTheNewerComesFirst) {
  Click(At(kP + 1000, 60));
  Click(At(kP + 1000, 70));
  ASSERT_EQ(NodeCount(), 2);
  // A higher key has a smaller y, so the node on key 70, placed second, is at the front.
  EXPECT_LT(NodeAt(0).y(), NodeAt(1).y());
}

TEST_F(AnchorTest, APressOnANodeWithoutChangeRecordsAnEditOfEqualLists) {
  Click(At(kP + 1000, 60));
  Click(NodePoint(0));
  EXPECT_EQ(HistoryTexts(), (QStringList{"编辑锚点", "编辑锚点"}));
  // The first undo takes back the edit whose two lists are equal, so the node stays; the second
  // takes back its placing.
  Undo();
  EXPECT_EQ(NodeCount(), 1);
  Undo();
  EXPECT_EQ(NodeCount(), 0);
}

TEST_F(AnchorTest, CancellingRecordsAnEditToAnEmptyList) {
  Click(At(kP + 1000, 60));
  Click(At(kP + 1500, 62));
  Click(CancelButton());
  EXPECT_EQ(NodeCount(), 0);
  // Two placings and the cancel, which is a step of its own and can be undone.
  EXPECT_EQ(stack().count(), 3);
  Undo();
  EXPECT_EQ(NodeCount(), 2);
}

TEST_F(AnchorTest, TheAreaIsAtLeast64PixelsWideWithItsButtonsAtItsLeft) {
  Click(At(kP + 1000, 60));
  // A single node has no extent, so the area is the margin of 30 pixels at the left and top, with
  // the width raised to 64. The buttons lie side by side inside it: 6 + 24 = 30 is where the
  // second starts, and 30 + 24 = 54 is where it ends.
  const QRect area = layer().GetAllNodesAreaRectExpanded();
  EXPECT_EQ(area.width(), 64);
  EXPECT_EQ(area.left(), static_cast<int>(NodePoint(0).x()) - 30);
  EXPECT_EQ(area.top(), static_cast<int>(NodePoint(0).y()) - 30);
  EXPECT_EQ(AnchorLayer::GetApplyButtonRect(area), QRect(area.left() + 6, area.top() + 4, 24, 24));
  EXPECT_EQ(AnchorLayer::GetCancelButtonRect(area),
            QRect(area.left() + 30, area.top() + 4, 24, 24));
  // A button keeps its fixed size even for an empty area, so a valid button rectangle does not
  // tell whether there are nodes.
  EXPECT_TRUE(AnchorLayer::GetCancelButtonRect(QRectF()).isValid());
  EXPECT_FALSE(AnchorLayer(nullptr, state_, state_->scale_x(), state_->scale_y())
                   .GetAllNodesAreaRectExpanded()
                   .isValid());
}

TEST_F(AnchorTest, ApplyingWritesTheCurveAndRecordsNodesAndPitchTogether) {
  Click(At(kP + 1000, 60));
  Click(At(kP + 2000, 66));
  Press(ApplyButton());
  Release(ApplyButton());
  EXPECT_EQ(NodeCount(), 0);
  EXPECT_NEAR(Curve(1000), 60, 0.05);
  EXPECT_NEAR(Curve(1500), 63, 0.05);
  // A straight line from 60 to 66 would be at 65.94 here, outside the tolerance of 0.05, so the
  // curve has to level off towards the node.
  EXPECT_NEAR(Curve(1990), 66, 0.05);
  EXPECT_FLOAT_EQ(Curve(999), -1);
  EXPECT_FLOAT_EQ(Curve(2001), -1);
  ASSERT_EQ(HistoryTexts(), (QStringList{"编辑锚点", "编辑锚点", "提交锚点"}));
  const QUndoCommand* applied = Entry(2);
  // Nodes and curve are children of one entry, so the single undo below brings back both nodes and
  // unsets the curve again.
  ASSERT_EQ(applied->childCount(), 2);
  EXPECT_NE(dynamic_cast<const AnchorCommand*>(applied->child(0)), nullptr);
  EXPECT_NE(dynamic_cast<const CurveEditCommand*>(applied->child(1)), nullptr);
  // An apply asks for no synthesis: the pattern is sung again at the next request.
  EXPECT_EQ(RequestsOf(WorkRenderingRequestEvent::Parameter), 0);
  EXPECT_EQ(RequestsOf(WorkRenderingRequestEvent::Singing), 0);
  Undo();
  EXPECT_EQ(NodeCount(), 2);
  EXPECT_FLOAT_EQ(Curve(1500), -1);
}

TEST_F(AnchorTest, PointsAreAppliedToTheirOwnPatternWhenTheRollShowsAnother) {
  Click(At(kP + 1000, 60));
  Click(At(kP + 2000, 66));
  const QList<float> other_before = second_->CloneCurve(CurveType::kPitch);
  // The nodes stay in the layer across the switch. Applying them must write to the pattern they
  // were placed on and leave the one now shown untouched.
  state_->SwitchPattern(track_, second_);
  Press(ApplyButton());
  Release(ApplyButton());
  EXPECT_EQ(NodeCount(), 0);
  EXPECT_EQ(second_->CloneCurve(CurveType::kPitch), other_before);
  EXPECT_NEAR(Curve(1500), 63, 0.05);
  EXPECT_EQ(HistoryTexts().last(), "提交锚点");
}

TEST_F(AnchorTest, OneNodeOnAPatternAfterTickZeroIsDiscardedWithoutARecord) {
  Click(At(kP + 1000, 60));
  // A single node spans no range to fill. It disappears without a step, so the history still holds
  // just its placing.
  Click(ApplyButton());
  EXPECT_EQ(NodeCount(), 0);
  EXPECT_EQ(HistoryTexts(), QStringList{"编辑锚点"});
}

TEST_F(AnchorTest, NodesOnTheTopKeyOrBelowTheRollLeaveThePitchUnchanged) {
  FillCurve(0, kPatternDur, 50);
  // The roll has 128 rows; this point lies 5 pixels below the last one.
  const double bottom = 128 * RowHeight() + 5;
  Click(At(kP + 1000, 127.5));
  Click(QPointF(At(kP + 1200, 0).x(), bottom));
  Click(ApplyButton());
  for (int tick = 1000; tick <= 1200; tick += 20) {
    const float value = Curve(tick);
    // Between the nodes a tick either keeps its old 50 or takes a value strictly between 0 and
    // 127. The end ticks lie outside that range and keep 50, while tick 1100, halfway between top
    // and bottom, comes to about 64.
    EXPECT_TRUE(value == 50 || (value > 0 && value < 127)) << tick << " " << value;
  }
  EXPECT_FLOAT_EQ(Curve(1000), 50);
  EXPECT_FLOAT_EQ(Curve(1200), 50);
  EXPECT_NEAR(Curve(1100), 64, 0.5);
}

TEST_F(AnchorTest, ClearingTheRollsEditStateDropsTheNodes) {
  Click(At(kP + 1000, 60));
  // Unlike applying, clearing drops the nodes without writing them to the curve.
  emit state_->SnClearState();
  EXPECT_EQ(NodeCount(), 0);
  EXPECT_FLOAT_EQ(Curve(1000), -1);
}

// The edits reach the tool of the roll in use: in a roll made since, they bring back the points,
// which still belong to the pattern they were placed on.
TEST_F(AnchorTest, AnEditIsUndoneAndRedoneInARollMadeAgain) {
  Click(At(kP + 1000, 60));
  Click(At(kP + 2000, 66));
  const QPointF first = NodeAt(0);
  const QPointF second = NodeAt(1);
  MakeRoll();
  Open(track_, pattern_);
  state_->set_draw_pitch(true);
  ASSERT_EQ(NodeCount(), 0);

  // Undoes the second placing: the new layer, empty until now, receives the list as it was before
  // that edit, which is the first node alone.
  Undo();
  ASSERT_EQ(NodeCount(), 1);
  EXPECT_EQ(NodeAt(0), first);
  Redo();
  ASSERT_EQ(NodeCount(), 2);
  EXPECT_EQ(NodeAt(0), first);
  EXPECT_EQ(NodeAt(1), second);

  // The new roll may show the pitches at another height; the curve still runs between them.
  Click(ApplyButton());
  EXPECT_EQ(NodeCount(), 0);
  EXPECT_GT(Curve(1500), 60);
  EXPECT_LT(Curve(1500), 66);
  EXPECT_FLOAT_EQ(Curve(999), -1);
  EXPECT_EQ(HistoryTexts().last(), "提交锚点");
}

TEST_F(AnchorTest, TheNodesAreDrawnOnlyWhileTheirToolIsInHand) {
  Click(At(kP + 1000, 60));
  const QRectF rect(At(kP, 0).x(), 0, 1000, 2600);
  EXPECT_TRUE(PaintsAnything(rect));
  UsePitchTool(MenuEditObj::CONTROL_PEN);
  Move(At(kP + 1100, 60), Qt::NoButton);
  EXPECT_FALSE(PaintsAnything(rect));
  // Changing the tool hides the node but does not remove it.
  EXPECT_EQ(NodeCount(), 1);
}

}  // namespace
}  // namespace cantiva::test
