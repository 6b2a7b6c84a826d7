/*
 * Checks the strip above the track heads: the toggle of the control lanes, the add-track menu and
 * the strip's size. The toggle's state lives in a stored setting, in the button and in two
 * signals, and the tests check that these change together and in a fixed order. The setting has to
 * be written before a strip is built, because the strip reads it then. Menu tests pick entries by
 * their text and then look at the tracks in the song.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "models/local/setting_keys.h"
#include "models/module/track_module_service.h"
#include "page_fixture.h"
#include "view/track/scene/track_state.h"
#include "works/bean/ai_singer.h"

namespace cantiva::test {
namespace {

// An upper limit, since the wait ends as soon as the menu shows.
constexpr int kMenuWaitMs = 2000;

class TrackStripTest : public TrackPageTest {
 protected:
  QPushButton& toggle() const { return *strip().control_area_button(); }
  bool Stored() const { return ReadSetting(settings::kPreferencesControlArea); }

  // Clicks the add button and answers its menu with |choice| (empty: just closes it).
  QStringList OpenAddMenu(const QString& choice = QString()) {
    QStringList entries;
    // Queued before the click, because a menu that runs its own event loop would hold the click
    // call until it closes. The lambda uses locals by reference, so it has to run before this
    // method returns.
    QTimer::singleShot(0, [&] {
      QMenu* menu = ShownMenu(kMenuWaitMs);
      // A failure here leaves the lambda alone, and the caller then gets an empty list.
      ASSERT_NE(menu, nullptr);
      entries = Entries(*menu);
      for (QAction* action : menu->actions()) {
        if (action->text() == choice) action->trigger();
      }
      // Triggering an action from code does not close the menu, so it is closed here in either
      // case.
      menu->close();
    });
    QTest::mouseClick(strip().add_button(), Qt::LeftButton);
    // Gives the event loop time to run the timer if the click returned at once.
    QTest::qWait(50);
    return entries;
  }

  // What the toggle told, in order: "strip:<state>" and "lanes:<state>".
  QStringList told;
  // Two senders append to one list, which makes their order visible; a bool is written as 1 or 0.
  // Calling this twice in a test would double the entries.
  void Listen() {
    QObject::connect(&strip(), &TrackSingerWidget::OpenControlArea,
                     [this](bool open) { told.append(QStringLiteral("strip:%1").arg(open)); });
    QObject::connect(&page_state(), &TrackState::SnOpenControlArea,
                     [this](bool open) { told.append(QStringLiteral("lanes:%1").arg(open)); });
  }
};

TEST_F(TrackStripTest, TheToggleStartsAsStoredWithoutTellingAnyone) {
  WriteSetting(settings::kPreferencesControlArea, true);
  OpenPage();
  EXPECT_TRUE(toggle().isChecked());
  WriteSetting(settings::kPreferencesControlArea, false);
  Listen();
  // A second strip over the same state is built after the setting changed, so it must start
  // unchecked and neither write the setting nor signal the lanes.
  TrackSingerWidget fresh(&page_state(), nullptr);
  EXPECT_FALSE(fresh.control_area_button()->isChecked());
  EXPECT_FALSE(Stored());
  EXPECT_TRUE(told.isEmpty());
}

TEST_F(TrackStripTest, AClickStoresTheStateAndTellsTheStripBeforeTheLanes) {
  WriteSetting(settings::kPreferencesControlArea, true);
  OpenPage();
  Listen();
  QTest::mouseClick(&toggle(), Qt::LeftButton);
  EXPECT_FALSE(Stored());
  // The strip's signal has to come first, and the setting is already stored by then or soon after,
  // as both are read once the click is over.
  EXPECT_EQ(told, QStringList({"strip:0", "lanes:0"}));
  // The state's own signal must work like a click, so the toggle opens again.
  emit page_state().SnClickControlAreaButton();
  EXPECT_TRUE(Stored());
  EXPECT_EQ(told, QStringList({"strip:0", "lanes:0", "strip:1", "lanes:1"}));
}

TEST_F(TrackStripTest, AForcedOpeningActsOnlyOnAClosedToggle) {
  WriteSetting(settings::kPreferencesControlArea, true);
  OpenPage();
  Listen();
  // A stored value that differs shows whether the checked toggle writes anything.
  WriteSetting(settings::kPreferencesControlArea, false);
  emit TrackModuleService::instance()->SnForceOpenControlArea();
  EXPECT_FALSE(Stored());
  EXPECT_TRUE(told.isEmpty());

  // Closes the toggle, which also stores false. The list is cleared next so that it holds just
  // what the forced opening tells.
  strip().ClickControlAreaBtn();
  told.clear();
  emit TrackModuleService::instance()->SnForceOpenControlArea();
  EXPECT_TRUE(toggle().isChecked());
  EXPECT_TRUE(Stored());
  EXPECT_EQ(told, QStringList({"strip:1", "lanes:1"}));
}

TEST_F(TrackStripTest, TheAddMenuOffersRapOnlyWithARapSinger) {
  OpenPage();
  EXPECT_EQ(OpenAddMenu(), QStringList({"新建演唱轨", "新建音频轨", "新建说唱轨"}));
  // Holds a single singer, which leaves the rap entry without one. The menu is opened again on the
  // same page, so its entries must be worked out on opening.
  SingerCenter melody_only;
  melody_only.AddSinger(Singer(TrackState::kDefaultSingerId, QStringLiteral("默认"), true, false));
  ScopedInstanceOverride<SingerCenter> scoped(&melody_only);
  EXPECT_EQ(OpenAddMenu(), QStringList({"新建演唱轨", "新建音频轨"}));
}

TEST_F(TrackStripTest, TheAddMenusEntriesMakeTheirKindOfTrack) {
  OpenPage();
  OpenAddMenu(QStringLiteral("新建演唱轨"));
  OpenAddMenu(QStringLiteral("新建音频轨"));
  OpenAddMenu(QStringLiteral("新建说唱轨"));
  // The tracks stand in the order in which the entries were chosen: singing, audio, rap.
  ASSERT_EQ(work().TrackSize(), 3);
  EXPECT_EQ(std::dynamic_pointer_cast<SingTrack>(work().GetTrackByIndex(0))->singer_id(),
            TrackState::kDefaultSingerId);
  EXPECT_EQ(work().GetTrackByIndex(1)->type(), static_cast<int>(TrackType::kAudio));
  EXPECT_EQ(std::dynamic_pointer_cast<SingTrack>(work().GetTrackByIndex(2))->singer_id(),
            TrackState::kDefaultRapSingerId);
}

TEST_F(TrackStripTest, TheStripKeepsItsWidthRangeAndItsBarHeight) {
  OpenPage();
  // The page width grows fourfold, while the strip may vary by no more than 2 pixels and its bar
  // stays 34 high.
  for (const int page_width : {600, 1200, 2400}) {
    page_->resize(page_width, 600);
    QApplication::processEvents();
    EXPECT_GE(strip().width(), 360) << page_width;
    EXPECT_LE(strip().width(), 362) << page_width;
    EXPECT_EQ(strip().add_button()->parentWidget()->height(), 34) << page_width;
  }
}

}  // namespace
}  // namespace cantiva::test
