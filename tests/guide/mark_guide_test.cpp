#include <gtest/gtest.h>

#include <QSignalSpy>

#include "guide_test_kit.h"
#include "models/module/track_module_service.h"
#include "util/scoped_instance_override.h"
#include "view/guide/mark_guide_dialog.h"
#include "view/guide/mark_guide_widget.h"

namespace cantiva {
namespace {

using test::Press;
using test::ShownChild;

constexpr QRect kLanesButton{400, 300, 20, 20};
constexpr QPoint kNextButton{230, 140};
constexpr QPoint kSkipButton{150, 140};

class MarkGuideTest : public ::testing::Test {
 protected:
  MarkGuideTest() {
    guide_ = new MarkGuideWidget(window_.get());
    guide_->resize(window_->size());
  }

  // Looked up anew on each call, since a press can close the bubble or bring up the next step's;
  // null when none is visible.
  MarkGuideDialog* Bubble() const { return ShownChild<MarkGuideDialog>(guide_); }

  TrackModuleService tracks_;
  ScopedInstanceOverride<TrackModuleService> scoped_tracks_{&tracks_};
  QSignalSpy opened_{&tracks_, &TrackModuleService::SnForceOpenControlArea};
  QSignalSpy inserted_{&tracks_, &TrackModuleService::SnInsertExampleMark};
  std::unique_ptr<QWidget> window_ = test::MakeStandInWindow();
  MarkGuideWidget* guide_;
};

TEST_F(MarkGuideTest, OpensTheLanesAndPointsAtTheirButton) {
  guide_->StartMarkGuide1(kLanesButton);
  EXPECT_TRUE(guide_->isVisible());
  EXPECT_EQ(opened_.size(), 1);
  ASSERT_NE(Bubble(), nullptr);
  EXPECT_EQ(Bubble()->title(), "新增【标记轨道】");
  EXPECT_EQ(Bubble()->content(), "- 点击【轨道设置】按钮");
  EXPECT_FALSE(Bubble()->is_last());
  EXPECT_EQ(Bubble()->pos(), QPoint(284, 325));
}

TEST_F(MarkGuideTest, SkippingLeavesTheLanesOpenAndInsertsNoMark) {
  guide_->StartMarkGuide1(kLanesButton);
  Press(Bubble(), kSkipButton);
  EXPECT_FALSE(guide_->isVisible());
  EXPECT_EQ(Bubble(), nullptr);
  EXPECT_EQ(opened_.size(), 1);
  EXPECT_EQ(inserted_.size(), 0);
}

TEST_F(MarkGuideTest, TheSecondStepInsertsTheExampleMarkAndEndsOnDone) {
  guide_->StartMarkGuide1(kLanesButton);
  Press(Bubble(), kNextButton);
  EXPECT_EQ(inserted_.size(), 1);
  ASSERT_NE(Bubble(), nullptr);
  EXPECT_EQ(Bubble()->title(), "添加标记");
  EXPECT_EQ(Bubble()->content(), "- 在标记轨上双击添加");
  EXPECT_TRUE(Bubble()->is_last());
  EXPECT_EQ(Bubble()->pos(), QPoint(329, 360));
  // Nothing listens to the unpainted skip place here.
  Press(Bubble(), kSkipButton);
  EXPECT_TRUE(guide_->isVisible());
  ASSERT_NE(Bubble(), nullptr);
  Press(Bubble(), kNextButton);
  EXPECT_FALSE(guide_->isVisible());
  EXPECT_EQ(inserted_.size(), 1);
}

TEST_F(MarkGuideTest, DimsTheWholeWindowEvenly) {
  guide_->StartMarkGuide1(kLanesButton);
  const QImage image = test::RenderOverClear(guide_);
  // (410, 310) is the middle of the lanes button, so equal alpha there and near the corner shows
  // that no hole is cut around the button. 102 is 40 percent of 255.
  const int dim = qAlpha(image.pixel(410, 310));
  EXPECT_EQ(qAlpha(image.pixel(5, 5)), dim);
  EXPECT_NEAR(dim, 102, 2);
}

}  // namespace
}  // namespace cantiva
