/*
 * Checks the header column beside the song lanes, the menu that shows and hides lanes, and the
 * animation of the lane area. The tests open the lanes through the fixture, act by mouse or by
 * emitting a signal, then read the stored settings, the area height in state_ and the column's
 * widgets. Animations run on the fixture's clock_, so a test advances it and looks at heights
 * partway and at the end. A lane row is 32 px and the area adds 2 px, so four lanes make 130 and
 * three make 98.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "lanes_fixture.h"
#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/module/track_module_service.h"
#include "view/canvas/scale_y_axes.h"
#include "view/track/head/lane_headers.h"

namespace cantiva::test {
namespace {

class LaneHeaderTest : public LanesTest {
 protected:
  float AreaHeight() const { return state_->scale_y()->control_area_height(); }
  static bool Shown(Lane which) {
    return ModelProvider::instance()->LocalReqGetBoolData(settings::kGroupPreferences,
                                                          ControlAreaUtils::LaneKey(which), true);
  }
  // Opens the lane menu and chooses an entry.
  void Choose(const QString& entry) const {
    // Armed before the click, because a blocking menu would keep mouseClick() from returning. The
    // entry must match exactly, including the leading space that three of the four lane names
    // carry.
    PickInNextMenu(entry);
    QTest::mouseClick(column_.get(), Qt::RightButton, {}, QPoint(20, 5));
    QTest::qWait(50);
  }
};

TEST_F(LaneHeaderTest, TheColumnHasATitledHeaderPerLaneAndFollowsTheAreaHeight) {
  OpenLanes();
  QStringList titles;
  for (const Lane which : kLanes) titles.append(column_->Header(which)->label()->text());
  EXPECT_EQ(titles, QStringList({"标记", "曲速", "拍号", "调号"}));
  EXPECT_EQ(column_->height(), 130);
  EXPECT_EQ(column_->sizeHint().height(), 128);
  QTest::mouseClick(column_->Header(Lane::kTempo)->add_btn(), Qt::LeftButton);
  EXPECT_EQ(Tempos().size(), 1);  // Tick 0 is taken; the lane got the request.
  EXPECT_EQ(ToastText(), QStringLiteral("相同位置已存在曲速"));
}

TEST_F(LaneHeaderTest, TheLaneMenuListsTheLanesCheckedWhileShown) {
  // Written before OpenLanes(), so the lanes open with the beat lane already hidden.
  WriteSetting(settings::kPreferencesBeatTrack, false);
  OpenLanes();
  QStringList entries;
  QStringList checked;
  // Queued ahead of the click so that it also runs inside a blocking menu's own event loop;
  // closing the menu then lets the click return.
  QTimer::singleShot(20, [&] {
    QMenu* menu = ShownMenu();
    ASSERT_NE(menu, nullptr);
    entries = Entries(*menu);
    for (const QAction* action : menu->actions()) {
      if (action->isChecked()) checked.append(action->text());
    }
    menu->close();
  });
  QTest::mouseClick(column_.get(), Qt::RightButton, {}, QPoint(20, 5));
  QTest::qWait(100);
  EXPECT_EQ(entries, QStringList({"标记", " 曲速", " 拍号", " 调号"}));
  EXPECT_EQ(checked, QStringList({"标记", " 曲速", " 调号"}));
}

TEST_F(LaneHeaderTest, HidingAndShowingALaneAnimatesTheAreaAndTheHeader) {
  OpenLanes();
  QSignalSpy relayouts(state_.get(), &TrackState::SnControlAreaTypeChanged);
  Choose(QStringLiteral(" 调号"));
  EXPECT_FALSE(Shown(Lane::kTone));
  EXPECT_EQ(relayouts.count(), 1);
  clock_.Advance(100);
  // Halfway through, the height must lie strictly between 98 and 130, which rules out a jump to
  // the end value.
  EXPECT_GT(AreaHeight(), 98);
  EXPECT_LT(AreaHeight(), 130);
  EXPECT_GT(column_->Header(Lane::kTone)->height(), 0);
  clock_.Advance(100);
  EXPECT_EQ(AreaHeight(), 98);
  EXPECT_EQ(column_->Header(Lane::kTone)->height(), 0);
  EXPECT_EQ(ControlAreaUtils::GetControlAreaHeight(false), 98);

  // The same entry toggles, so choosing it again brings the lane back.
  Choose(QStringLiteral(" 调号"));
  clock_.Advance(100);
  EXPECT_LT(column_->Header(Lane::kTone)->height(), 32);
  clock_.Advance(100);
  EXPECT_TRUE(Shown(Lane::kTone));
  EXPECT_EQ(AreaHeight(), 130);
  EXPECT_EQ(column_->Header(Lane::kTone)->height(), 32);
  EXPECT_EQ(column_->height(), 130);
}

TEST_F(LaneHeaderTest, UncheckingTheOnlyShownLaneClosesTheWholeArea) {
  for (const Lane which : {Lane::kMark, Lane::kBeat, Lane::kTone}) {
    WriteSetting(ControlAreaUtils::LaneKey(which), false);
  }
  OpenLanes();
  EXPECT_EQ(AreaHeight(), 34);
  QSignalSpy button(state_.get(), &TrackState::SnClickControlAreaButton);
  Choose(QStringLiteral(" 曲速"));
  EXPECT_EQ(button.count(), 1);
  // The last lane keeps its stored setting; what goes out instead is one request to close the
  // area.
  EXPECT_TRUE(Shown(Lane::kTempo));
}

TEST_F(LaneHeaderTest, TheViewMenusSwitchEndsInTheStripsButton) {
  OpenLanes();
  QSignalSpy button(state_.get(), &TrackState::SnClickControlAreaButton);
  emit TrackModuleService::instance()->SnRefreshControlAreaTrack();
  EXPECT_EQ(button.count(), 1);
}

TEST_F(LaneHeaderTest, OpeningAndClosingAnimateTheAreaOver150Ms) {
  OpenLanes();
  WriteSetting(settings::kPreferencesControlArea, false);
  emit state_->SnOpenControlArea(false);
  clock_.Advance(200);
  EXPECT_EQ(AreaHeight(), 0);
  EXPECT_EQ(column_->height(), 0);
  EXPECT_DOUBLE_EQ(scene().LaneAreaHeight(), 0);

  WriteSetting(settings::kPreferencesControlArea, true);
  emit state_->SnOpenControlArea(true);
  // At 75 ms the area is still growing and at 175 ms it is complete, which brackets the duration.
  clock_.Advance(75);
  EXPECT_GT(AreaHeight(), 0);
  EXPECT_LT(AreaHeight(), 130);
  clock_.Advance(100);
  EXPECT_EQ(AreaHeight(), 130);
  EXPECT_EQ(column_->height(), 130);
}

}  // namespace
}  // namespace cantiva::test
