/*
 * Checks that the tool bar's buttons, its menus and the canvas below agree on the edited curve,
 * the previewed curve and the tool. The fixture adds one panel while the plain pattern is open,
 * and the tests then call the bar's slots directly or open the rap pattern under the same panel.
 * Each change is read back from both the bar and the canvas, since a change made on the bar has to
 * reach the canvas.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>

#include "panel_fixture.h"
#include "view/common/menu/cv_menu.h"

namespace cantiva::test {
namespace {

class ToolBarTest : public PanelTest {
 protected:
  ToolBarTest() { AddPanel(); }
  ParamsToolBar* bar() const { return Bar(0); }
  static QStringList Entries(const CvMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) texts << action->text();
    return texts;
  }
};

TEST_F(ToolBarTest, ANewPanelPreviewsVolumeOnTheBarAndOnTheCanvas) {
  EXPECT_EQ(bar()->form().edit_type_btn_->text(), "力度");
  EXPECT_EQ(bar()->form().preview_type_btn_->text(), "音量");
  EXPECT_EQ(Canvas(0)->edit_type(), CurveType::kPower);
  EXPECT_EQ(Canvas(0)->preview_type(), CurveType::kVolume);
  EXPECT_EQ(Entries(bar()->edit_menu()), (QStringList{"音高", "力度", "音量"}));
}

TEST_F(ToolBarTest, ExchangeWithEqualCurvesDoesNothingAndTwiceRestores) {
  bar()->OnExchangeBtnClicked();
  EXPECT_EQ(bar()->edit_type(), CurveType::kVolume);
  EXPECT_EQ(bar()->preview_type(), CurveType::kPower);
  EXPECT_EQ(Canvas(0)->edit_type(), CurveType::kVolume);
  EXPECT_EQ(Canvas(0)->preview_type(), CurveType::kPower);
  // A second exchange swaps volume and power back, so the button text returns as well.
  bar()->OnExchangeBtnClicked();
  EXPECT_EQ(bar()->edit_type(), CurveType::kPower);
  EXPECT_EQ(bar()->preview_type(), CurveType::kVolume);
  EXPECT_EQ(bar()->form().edit_type_btn_->text(), "力度");

  // Makes both sides power, the state in which an exchange has nothing to swap.
  bar()->SetPreviewParamType(CurveType::kPower);
  bar()->OnExchangeBtnClicked();
  EXPECT_EQ(bar()->edit_type(), CurveType::kPower);
  EXPECT_EQ(bar()->preview_type(), CurveType::kPower);
}

TEST_F(ToolBarTest, SwitchingPatternsFollowsTheirKindAndRemembersEachTool) {
  // The eraser is picked for the plain pattern only. The rap pattern opened next still starts with
  // the fader.
  bar()->OnEraseButtonClicked();
  Open(rap_track_, rap_pattern_);
  EXPECT_EQ(Entries(bar()->edit_menu()), (QStringList{"音高", "力度", "音量", "音高趋势"}));
  EXPECT_TRUE(bar()->form().fader_btn_->isChecked());
  EXPECT_EQ(Canvas(0)->tool_type(), kToolFader);
  // Gives the rap pattern a tool different from its initial fader, so that reopening it later
  // shows a remembered choice and not the default.
  bar()->OnPenButtonClicked();

  Open(track_, pattern_);
  EXPECT_EQ(Entries(bar()->edit_menu()), (QStringList{"音高", "力度", "音量"}));
  EXPECT_EQ(Entries(bar()->preview_menu()), (QStringList{"音高", "力度", "音量"}));
  EXPECT_TRUE(bar()->form().erase_btn_->isChecked());
  EXPECT_EQ(Canvas(0)->tool_type(), kToolErase);

  Open(rap_track_, rap_pattern_);
  EXPECT_TRUE(bar()->form().pen_btn_->isChecked());
  EXPECT_EQ(Canvas(0)->tool_type(), kToolPen);
}

TEST_F(ToolBarTest, RapEditDisablesThePenAndTurnsARapPenIntoTheFader) {
  Open(rap_track_, rap_pattern_);
  // The pen is picked first so that turning rap edit on has to replace it with the fader.
  bar()->OnPenButtonClicked();
  bar()->SetRapEditParamType(true);
  EXPECT_FALSE(bar()->form().pen_btn_->isEnabled());
  EXPECT_TRUE(bar()->form().fader_btn_->isChecked());
  EXPECT_EQ(bar()->form().edit_type_btn_->text(), "音高趋势");
  EXPECT_TRUE(Canvas(0)->rap_edit());
  // Choosing an ordinary curve ends rap edit and makes the pen available again.
  bar()->SetEditParamType(CurveType::kVolume);
  EXPECT_TRUE(bar()->form().pen_btn_->isEnabled());
  EXPECT_FALSE(Canvas(0)->rap_edit());
}

}  // namespace
}  // namespace cantiva::test
