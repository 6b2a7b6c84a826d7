/*
 * Drives the stack of parameter panels with clicks, drags and wheel events, then compares its
 * geometry, its widgets and the controller's panel count. Index 0 is the top panel, and the stack
 * grows upwards because its bottom edge stays on the page's bottom edge. Closing a panel takes
 * effect in two parts, the click and the deferred deletion, so the tests settle the event queue
 * before they read the new layout.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include "models/module/piano_module_service.h"
#include "panel_fixture.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/piano/params/left_widget.h"

namespace cantiva::test {
namespace {

class StackTest : public PanelTest {
 protected:
  // A wheel as the window system delivers it, so that it travels up from the part it hits.
  static void Wheel(QWidget* part, QPoint angle) {
    const QPoint centre = part->rect().center();
    QWheelEvent wheel(centre, part->mapToGlobal(centre), QPoint(), angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Qt hands a wheel event that is not spontaneous straight to its receiver, without offering it
    // to the parents.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // sendEvent would clear the spontaneous flag again, so notify is called directly.
    QCoreApplication::instance()->notify(part, &wheel);
  }

  int Bottom() const { return area_->y() + area_->height(); }
  bool AddButtonShown(int index) const { return !Bar(index)->form().add_params_btn_->isHidden(); }
};

TEST_F(StackTest, ThreePanelsStackBottomAlignedAndHideEveryAddButton) {
  // The spy must exist before the first panel is added. Only the last margin counts, since it has
  // to match the final height of the stack.
  QSignalSpy margins(PianoModuleService::instance(), &PianoModuleService::SetScrollBarBottomMargin);
  for (int i = 0; i < 3; ++i) AddPanel();

  // Three panels of 150 px each; 150 is 30 px of tool bar, 100 px of canvas and the 20 px strip.
  EXPECT_EQ(area_->height(), 450);
  EXPECT_EQ(Bottom(), page_->height());
  ASSERT_FALSE(margins.isEmpty());
  EXPECT_EQ(margins.last().at(0).toInt(), 450);
  EXPECT_EQ(state_->params_widget_count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(AddButtonShown(i)) << i;
  // A panel is its tool bar over 100 px of canvas and the 20 px strip.
  EXPECT_EQ(Canvas(0)->height(), 100);

  // The QPointer turns null when the container is destroyed, which tells a pending deletion from a
  // finished one.
  QPointer<QWidget> middle = Container(1);
  QTest::mouseClick(Bar(1)->form().params_close_, Qt::LeftButton);
  // The close button lives in the container, which goes once the click has been handled.
  EXPECT_FALSE(middle.isNull());
  Settle();
  EXPECT_TRUE(middle.isNull());
  EXPECT_EQ(area_->height(), 300);
  EXPECT_EQ(Bottom(), page_->height());
  EXPECT_EQ(state_->params_widget_count(), 2);
  // Going from three panels to two brings the add buttons back on both that remain.
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(AddButtonShown(i)) << i;
}

TEST_F(StackTest, ACurveColumnStandsExactlyUnderTheRollsViewportColumn) {
  AddPanel();
  Settle();
  // Maps both widgets' columns into the page, their common ancestor, so that they can be compared.
  const auto page_x = [this](const QWidget* widget, int x) {
    return widget->mapTo(page_.get(), QPoint(x, 0)).x();
  };
  EXPECT_EQ(page_x(Canvas(0), 0), page_x(viewport(), 0));
  EXPECT_EQ(page_x(Canvas(0), Column(960)),
            page_x(viewport(), ViewPoint(kPatternPos + 960, 60).x()));
}

TEST_F(StackTest, TheNewestPanelGoesOnTop) {
  ParamsWidget* first = AddPanel();
  ParamsWidget* second = AddPanel();
  EXPECT_EQ(Panel(0), second);
  EXPECT_EQ(Panel(1), first);
  EXPECT_LT(Container(0)->y(), Container(1)->y());
}

TEST_F(StackTest, TopEdgeDragStopsAtThirtyPixelsAndAtTheParentsHeight) {
  AddPanel();
  AddPanel();
  // Container 1 is the lower of the two panels. The press lands 1 px below its top edge, which
  // still grabs that edge.
  const int top = Container(1)->y();
  QTest::mousePress(area_, Qt::LeftButton, Qt::NoModifier, QPoint(300, top + 1));
  QTest::mouseMove(area_, QPoint(300, top + 1000));
  EXPECT_EQ(Container(1)->height(), 30);
  // The upper panel keeps its 150 px and the dragged one stops at 30, which makes 180.
  EXPECT_EQ(area_->height(), 180);
  EXPECT_EQ(Bottom(), page_->height());
  QTest::mouseRelease(area_, Qt::LeftButton, Qt::NoModifier, QPoint(300, top + 1000));

  // The edge has to be read again: the stack shrank while its bottom stayed put, so the panel's
  // position inside it changed.
  const int new_top = Container(1)->y();
  QTest::mousePress(area_, Qt::LeftButton, Qt::NoModifier, QPoint(300, new_top));
  QTest::mouseMove(area_, QPoint(300, new_top - 5000));
  EXPECT_EQ(Container(1)->height(), page_->height());
  // The limit applies to the one panel, not to the stack. With the other panel's 150 px the stack
  // is taller than the page, and its top lies 150 px above the page.
  EXPECT_EQ(area_->height(), 150 + page_->height());
  EXPECT_EQ(Bottom(), page_->height());
  QTest::mouseRelease(area_, Qt::LeftButton, Qt::NoModifier, QPoint(300, new_top - 5000));
}

TEST_F(StackTest, APressAwayFromEveryTopEdgeResizesNothing) {
  AddPanel();
  const int top = Container(0)->y();
  // 40 px below the edge is outside the grab zone, so the 40 px move that follows must leave the
  // height at 150.
  QTest::mousePress(area_, Qt::LeftButton, Qt::NoModifier, QPoint(300, top + 40));
  QTest::mouseMove(area_, QPoint(300, top + 80));
  QTest::mouseRelease(area_, Qt::LeftButton, Qt::NoModifier, QPoint(300, top + 80));
  EXPECT_EQ(Container(0)->height(), 150);
  EXPECT_EQ(area_->height(), 150);
}

TEST_F(StackTest, ClosingTheLastPanelLeavesAnEmptyStackThatShowingRefills) {
  // Showing an empty stack adds one panel, which gives the 150 px checked here and again after the
  // close.
  state_->ShowOrHideParamsArwa(true);
  Settle();
  ASSERT_EQ(area_->height(), 150);
  QTest::mouseClick(Bar(0)->form().params_close_, Qt::LeftButton);
  Settle();
  EXPECT_EQ(area_->height(), 0);
  EXPECT_EQ(state_->params_widget_count(), 0);
  state_->ShowOrHideParamsArwa(true);
  Settle();
  EXPECT_EQ(area_->height(), 150);
}

// A wheel over any part of a panel goes to the roll's x axis: vertical zooms around the
// pointer, sideways also scrolls.
TEST_F(StackTest, WheelOverLabelsCanvasAndStripZoomsTheRoll) {
  ParamsWidget* panel = AddPanel();
  QSignalSpy zooms(state_->scale_x(), &BaseScale::OtherWidgetScaleXChanged);
  int scrolls = 0;
  QObject::connect(state_->scale_x(), &BaseScale::OtherWidgetScrollChanged, area_,
                   [&scrolls] { ++scrolls; });
  for (QWidget* part :
       QList<QWidget*>{panel->left_widget(), panel->right_widget(), panel->bottom_bar()}) {
    // The factor is read anew for each part, because the wheel over the previous part has already
    // changed it.
    const double before = state_->scale_x()->scale_factor();
    Wheel(part, QPoint(0, -120));
    EXPECT_NE(state_->scale_x()->scale_factor(), before) << part->metaObject()->className();
  }
  // One zoom signal for each of the three parts, and no scroll signal from a purely vertical
  // wheel.
  EXPECT_EQ(zooms.size(), 3);
  EXPECT_EQ(scrolls, 0);

  const int scroll_before = view_->horizontalScrollBar()->value();
  Wheel(panel->right_widget(), QPoint(-120, 0));
  EXPECT_EQ(scrolls, 1);
  EXPECT_NE(view_->horizontalScrollBar()->value(), scroll_before);
}

TEST_F(StackTest, APlainPanelShowsThePowerImagesARapPanelTheRapTexts) {
  ParamsWidget* plain = AddPanel();
  EXPECT_FALSE(plain->left_widget()->up_label()->pixmap().isNull());
  EXPECT_TRUE(plain->left_widget()->up_label()->text().isEmpty());
  EXPECT_FALSE(plain->right_widget()->rap_edit());

  // The first panel stays in the stack. The panel added next goes on top, so Bar(0) below belongs
  // to the rap panel.
  Open(rap_track_, rap_pattern_);
  ParamsWidget* rap = AddPanel();
  EXPECT_EQ(rap->left_widget()->up_label()->text(), "+10");
  EXPECT_EQ(rap->left_widget()->down_label()->text(), "-10");
  EXPECT_TRUE(rap->right_widget()->rap_edit());
  // A panel created on a rap pattern starts in rap edit, where the pen is disabled and the fader
  // is the checked tool.
  EXPECT_FALSE(Bar(0)->form().pen_btn_->isEnabled());
  EXPECT_TRUE(Bar(0)->form().fader_btn_->isChecked());
  EXPECT_EQ(rap->right_widget()->tool_type(), kToolFader);
}

}  // namespace
}  // namespace cantiva::test
