// When the editor window starts its onboarding guides, what they point at, and the shown-once
// flags; the overlays are recording stand-ins and the delays run on the manual clock.
#include <gtest/gtest.h>

#include <QDockWidget>

#include "main_window_fixture.h"
#include "models/local/setting_keys.h"
#include "view/create/top_bar/top_tool_bar.h"

namespace cantiva::test {
namespace {

const QRect kControlButton(11, 12, 13, 14);
const QRect kAddTrack(21, 22, 23, 24);
const QRect kRapSinger(31, 32, 33, 34);
const QPoint kQuantizeButton(41, 42);

class GuideTriggersTest : public MainWindowTest {
 protected:
  // Replaces the lookups inside the window with fixed answers before MakeWindow builds it. What
  // remains under test is which target goes to which guide, not where the widgets happen to be
  // laid out.
  GuideTriggersTest() {
    parts_.guide_targets.control_button = [](QWidget*) { return kControlButton; };
    parts_.guide_targets.add_track = [](QWidget*) { return kAddTrack; };
    parts_.guide_targets.rap_singer = [](QWidget*) { return kRapSinger; };
    parts_.guide_targets.quantize_button = [](QWidget*) { return kQuantizeButton; };
  }

  void SetFlag(const char* key, bool shown) {
    hub_.LocalReqPutData(settings::kGroupAppSetting, key, shown);
  }
  // The fallback is false, so a flag that was never stored reads as a guide not shown yet.
  bool Flag(const char* key) {
    return hub_.LocalReqGetBoolData(settings::kGroupAppSetting, key, false);
  }
  // Makes the window and notes the manual time its delays count from.
  void MakeWindowAt() {
    // The start is read after the window is open, because MakeWindow runs the event loop until
    // then. The delays are measured on the manual clock, not in real time.
    MakeWindow();
    start_ms_ = clock_.MonotonicMs();
  }
  // The guides started so far, by name.
  QStringList Started() const {
    QStringList names;
    for (const GuideRecord& record : guides_) names.append(record.guide);
    return names;
  }
  // Advances to |delay_ms| after the start: nothing before it, |guide| exactly then.
  void ExpectStartsAfter(int delay_ms, const QString& guide) {
    // The step is worked out from start_ms_, not from the present time, so a test may already have
    // advanced part of the way. With the clock at start + 100 and a delay of 250, it advances 149
    // to start + 249, where nothing may have started, and then 1 more. The clock must not be past
    // start + delay - 1 on entry, or the step would be negative.
    const qsizetype before = guides_.size();
    clock_.Advance(start_ms_ + delay_ms - 1 - clock_.MonotonicMs());
    EXPECT_EQ(guides_.size(), before);
    clock_.Advance(1);
    // The size is asserted first because last() needs a list that is not empty.
    ASSERT_EQ(guides_.size(), before + 1);
    EXPECT_EQ(guides_.last().guide, guide);
    EXPECT_EQ(guides_.last().at_ms, start_ms_ + delay_ms);
  }
  // Moves the reference time to now for a guide that is started by a later call and not by the
  // opening of the window.
  void Restart() { start_ms_ = clock_.MonotonicMs(); }
  // A rectangle the top bar gives in its own coordinates, in the window's.
  QRect FromBar(const QRect& rect) const {
    // Only the corner needs mapping; the size is the same in both coordinate systems.
    return QRect(window_->top_tool_bar()->mapTo(window_.get(), rect.topLeft()), rect.size());
  }

  qint64 start_ms_ = 0;
};

TEST_F(GuideTriggersTest, AFirstRunShowsTheSingerDockAndTheBeginnerGuideOverSixParts) {
  // The fixture's constructor has marked both guides as shown, so a first run has to clear both
  // flags before the window is made.
  SetFlag(settings::kBeginnerGuideIsShow, false);
  SetFlag(settings::kMarkTrackIsShow, false);
  MakeWindowAt();
  EXPECT_TRUE(window_->singer_dock()->isVisible());
  ExpectStartsAfter(250, QStringLiteral("beginner"));
  TopToolBar* bar = window_->top_tool_bar();
  // The list is compared in order, since the guide steps through its parts in the order it
  // receives them. Rectangles from the bar are mapped; the docks and the central widget already
  // give theirs in the window's coordinates.
  const QList<QRect> expected = {
      FromBar(bar->GetToolCenterRect()),  FromBar(bar->GetSongInfoRect()),
      window_->singer_dock()->geometry(), window_->centralWidget()->geometry(),
      window_->piano_dock()->geometry(),  FromBar(bar->GetPlayBtnRect())};
  EXPECT_EQ(guides_.last().rects, expected);
  EXPECT_TRUE(Flag(settings::kBeginnerGuideIsShow));
  // With both guides outstanding the beginner guide wins, and the other one stays due. The further
  // 1000 ms show that it does not follow within the same run.
  EXPECT_FALSE(Flag(settings::kMarkTrackIsShow));
  clock_.Advance(1000);
  EXPECT_EQ(Started(), QStringList({"beginner"}));
}

TEST_F(GuideTriggersTest, AfterTheBeginnerGuideTheMarkTrackGuideComesOnce) {
  // The beginner flag stays true from the fixture, which leaves the mark-track guide as the one
  // outstanding and keeps the singer dock hidden.
  SetFlag(settings::kMarkTrackIsShow, false);
  MakeWindowAt();
  EXPECT_FALSE(window_->singer_dock()->isVisible());
  ExpectStartsAfter(100, QStringLiteral("mark_track"));
  EXPECT_EQ(guides_.last().rects, QList<QRect>{kControlButton});
  EXPECT_TRUE(Flag(settings::kMarkTrackIsShow));
  // The flag is set by now, so asking again must add no second record.
  window_->ShowMarkTrackGuide();
  clock_.Advance(1000);
  EXPECT_EQ(Started(), QStringList({"mark_track"}));
}

TEST_F(GuideTriggersTest, AStoredGeometryShowsNoGuide) {
  SetFlag(settings::kBeginnerGuideIsShow, false);
  SetFlag(settings::kMarkTrackIsShow, false);
  // A stored geometry holds the guides back although both flags say they are due. The beginner
  // flag must also stay false, so that the guide is not used up without having been seen.
  hub_.LocalReqPutData(settings::kGroupPreferences, settings::kPreferencesGeometry,
                       QByteArray("stored"));
  MakeWindowAt();
  clock_.Advance(1000);
  EXPECT_TRUE(guides_.isEmpty());
  EXPECT_FALSE(Flag(settings::kBeginnerGuideIsShow));
}

TEST_F(GuideTriggersTest, TheHelpMenuStartsTheBeginnerGuideOnEveryUse) {
  MakeWindowAt();
  for (int use = 1; use <= 2; ++use) {
    SCOPED_TRACE(use);
    // Each pass needs its own start. The first pass ends at start + 250, so without this the
    // second would try to advance by -1.
    Restart();
    // The fixture has already marked the beginner guide as shown, so this also proves that the
    // menu item does not heed the flag.
    Item(Menu(QStringLiteral("帮助")), QStringLiteral("功能介绍"))->trigger();
    EXPECT_TRUE(window_->singer_dock()->isVisible());
    ExpectStartsAfter(250, QStringLiteral("beginner"));
  }
  EXPECT_EQ(Started(), QStringList({"beginner", "beginner"}));
}

TEST_F(GuideTriggersTest, TheMaterialGuideNeedsTheMaterialDock) {
  MakeWindowAt();
  // WithChatterAndRapSinger was not called, so there is no material dock to point at. The request
  // must then change nothing: no guide, no singer dock and no flag set.
  window_->ShowMaterialGuide();
  clock_.Advance(1000);
  EXPECT_TRUE(guides_.isEmpty());
  EXPECT_FALSE(window_->singer_dock()->isVisible());
  EXPECT_FALSE(Flag(settings::kMaterialLibGuideIsShow));
}

TEST_F(GuideTriggersTest, TheMaterialGuideShowsBothDocksInTurnThenPointsAtSixParts) {
  WithChatterAndRapSinger();
  MakeWindowAt();
  window_->ShowMaterialGuide();
  EXPECT_TRUE(window_->singer_dock()->isVisible());
  // The singer dock comes at once and the material dock at 100 ms. The guide follows at 250 ms
  // from the request, which is 150 ms after the second dock.
  clock_.Advance(99);
  EXPECT_FALSE(window_->material_dock()->isVisible());
  clock_.Advance(1);
  EXPECT_TRUE(window_->material_dock()->isVisible());
  ExpectStartsAfter(250, QStringLiteral("material"));
  const QRect piano = window_->piano_dock()->geometry();
  // The piano dock appears twice because two of the six steps point at it.
  const QList<QRect> expected = {kRapSinger,
                                 kAddTrack,
                                 piano,
                                 piano,
                                 FromBar(window_->top_tool_bar()->GetMaterialBtnRect()),
                                 window_->material_dock()->geometry()};
  EXPECT_EQ(guides_.last().rects, expected);
  EXPECT_TRUE(Flag(settings::kMaterialLibGuideIsShow));
  Restart();
  window_->ShowMaterialGuide();
  clock_.Advance(1000);
  EXPECT_EQ(Started(), QStringList({"material"}));
}

TEST_F(GuideTriggersTest, TheMidiAndNewInterfaceGuidesStartOnceAfterTheirDelays) {
  // The member pointer lets one loop drive both entry points, each with its own flag and delay.
  const struct {
    const char* guide;
    const char* flag;
    int delay_ms;
    void (CreateMainWindow::*show)();
  } cases[] = {
      {"midi_record", settings::kMidiGuideIsShow, 200, &CreateMainWindow::ShowMidiInputGuide},
      {"new_ui", settings::kNewUiIsShow, 100, &CreateMainWindow::ShowNewUiGuide},
  };
  MakeWindowAt();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guide);
    // Emptying the records lets the check at the end of the pass expect exactly one guide,
    // whatever the previous case left.
    guides_.clear();
    Restart();
    (window_.get()->*c.show)();
    ExpectStartsAfter(c.delay_ms, QString::fromUtf8(c.guide));
    EXPECT_TRUE(Flag(c.flag));
    (window_.get()->*c.show)();
    clock_.Advance(1000);
    EXPECT_EQ(guides_.size(), 1);
  }
}

TEST_F(GuideTriggersTest, TheMidiGuidePointsAtTheQuantizeAndRecordButtons) {
  MakeWindowAt();
  window_->ShowMidiInputGuide();
  ExpectStartsAfter(200, QStringLiteral("midi_record"));
  const TopToolBar* bar = window_->top_tool_bar();
  EXPECT_EQ(guides_.last().points,
            QList<QPoint>({kQuantizeButton, bar->mapTo(window_.get(), bar->GetRecordBtnPos())}));
}

}  // namespace
}  // namespace cantiva::test
