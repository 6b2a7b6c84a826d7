// Where the guides point in the real editor window: each target is checked against its control's
// own place in the window, found from the control itself, and the beginner guide's last step is
// played by pressing the play button where the user sees it.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "main_window_fixture.h"
#include "models/local/setting_keys.h"
#include "view/create/top_bar/top_tool_bar.h"
#include "view/guide/beginner_guide_widget.h"
#include "view/singer/item_singer_list_widget.h"
#include "view/track/track_area.h"
#include "works/bean/ai_singer.h"

namespace cantiva::test {
namespace {

class GuidePlacesTest : public MainWindowTest {
 protected:
  // A rap singer the singer library knows as the built-in one, so that the material dock exists
  // and its row is what the material guide points at.
  void WithBuiltInRapSinger() {
    auto rap = std::make_shared<AISinger>();
    rap->setIsRap(true);
    rap->setHashId(QString::fromLatin1(TrackArea::kGuideRapSingerId));
    singers_.AddSinger(rap);
  }
  // Lets the window lay out what the guide's preparation showed, then runs its delay.
  void StartAfterLayout(void (CreateMainWindow::*show)(), int delay_ms) {
    (window_.get()->*show)();
    ProcessEvents();
    clock_.Advance(delay_ms);
    ASSERT_FALSE(guides_.isEmpty());
  }
  QRect InWindow(const QWidget* control) const {
    return QRect(control->mapTo(window_.get(), QPoint(0, 0)), control->size());
  }
  QWidget* Named(const char* name) const {
    auto* control = window_->findChild<QWidget*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  const TopToolBarForm& bar() const { return window_->top_tool_bar()->form(); }
};

TEST_F(GuidePlacesTest, TheBeginnerGuidesTopBarTargetsStandOnTheirControls) {
  MakeWindow();
  StartAfterLayout(&CreateMainWindow::ShowBeginnerGuide, 250);
  const QList<QRect>& rects = guides_.last().rects;
  ASSERT_EQ(rects.size(), 6);
  EXPECT_EQ(rects[0], InWindow(bar().tool_center_wdiget_).adjusted(0, 0, 10, 0));
  EXPECT_EQ(rects[1], InWindow(bar().info_container).adjusted(5, 0, 10, 0));
  EXPECT_EQ(rects[5], InWindow(bar().play_or_pause_btn_).adjusted(-5, 0, 5, 5));
  EXPECT_EQ(rects[2], InWindow(window_->singer_dock()));
  EXPECT_EQ(rects[3], InWindow(window_->track_area()));
  EXPECT_EQ(rects[4], InWindow(window_->piano_dock()));
}

TEST_F(GuidePlacesTest, TheMarkMidiAndMaterialGuidesPointAtTheirControls) {
  WithBuiltInRapSinger();
  hub_.LocalReqPutData(settings::kGroupAppSetting, settings::kMarkTrackIsShow, false);
  // The first editor open of a user who saw the beginner guide starts the mark guide itself.
  MakeWindow();
  ProcessEvents();
  clock_.Advance(100);
  ASSERT_FALSE(guides_.isEmpty());
  EXPECT_EQ(guides_.last().guide, "mark_track");
  EXPECT_EQ(guides_.last().rects, QList<QRect>{InWindow(Named("control_area_btn"))});

  StartAfterLayout(&CreateMainWindow::ShowMidiInputGuide, 200);
  EXPECT_EQ(guides_.last().guide, "midi_record");
  EXPECT_EQ(guides_.last().points, QList<QPoint>({InWindow(Named("quantize_btn")).topLeft(),
                                                  InWindow(bar().record_midi_btn_).topLeft()}));

  window_->ShowMaterialGuide();
  ProcessEvents();
  clock_.Advance(100);
  ProcessEvents();
  clock_.Advance(150);
  ASSERT_EQ(guides_.last().guide, "material");
  const QList<QRect>& rects = guides_.last().rects;
  ASSERT_EQ(rects.size(), 6);
  const auto* rap_row = window_->findChild<ItemSingerListWidget*>();
  ASSERT_NE(rap_row, nullptr);
  EXPECT_EQ(rects[0], InWindow(rap_row).adjusted(-6, -5, 6, 5));
  EXPECT_EQ(rects[1], InWindow(Named("add_singer_")));
  EXPECT_EQ(rects[4], InWindow(bar().material_btn).adjusted(-5, 0, 5, 5));
  EXPECT_EQ(rects[5], InWindow(window_->material_dock()));
}

TEST_F(GuidePlacesTest, InTheLastStepPressingThePlayButtonWhereItShowsPlaysFromTheStart) {
  parts_.guides.beginner = MainWindowParts().guides.beginner;
  MakeWindow();
  window_->ShowBeginnerGuide();
  ProcessEvents();
  clock_.Advance(250);
  QPointer<BeginnerGuideWidget> guide = window_->findChild<BeginnerGuideWidget*>();
  ASSERT_FALSE(guide.isNull());
  guide->ShowNoteStep3();
  QSignalSpy plays(&control_, &AudioControl::ForcePlay);
  QTest::mouseClick(guide, Qt::LeftButton, {}, InWindow(bar().play_or_pause_btn_).center());
  EXPECT_EQ(plays.count(), 1);
  EXPECT_TRUE(guide.isNull() || !guide->isVisible());
}

}  // namespace
}  // namespace cantiva::test
