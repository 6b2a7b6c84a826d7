/*
 * Checks the pop-up menus: which entry is ticked when they open, what they report when an entry is
 * chosen, and how the shared menu base behaves. Some pickers are given their current value, others
 * read it from the stored settings or from the open work, for which PickerWithSettingsTest sets up
 * a private hub and work centre. Ticked and EntryOf read the menus through their actions, so no
 * menu has to be shown on screen.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QSettings>
#include <QShortcutEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <memory>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/work/song_fixture_access.h"
#include "models/work/user_work_center.h"
#include "util/path_root_override.h"
#include "util/path_utils.h"
#include "util/scoped_instance_override.h"
#include "view/common/menu/custom_color_action_widget.h"
#include "view/common/menu/cv_menu.h"
#include "view/common/menu/menu_common.h"
#include "view/common/menu/picker_menus.h"
#include "works/bean/temp_work_center.h"

namespace cantiva {
namespace {

// The texts of the checkable entries, which are the ticked ones.
QStringList Ticked(const QMenu& menu) {
  QStringList ticked;
  for (const QAction* action : menu.actions()) {
    if (action->isCheckable()) {
      // The pickers make an entry checkable just when it is the chosen one. A checkable entry
      // without its tick therefore fails here, even though its text is still collected.
      EXPECT_TRUE(action->isChecked()) << action->text().toStdString();
      ticked.append(action->text());
    }
  }
  return ticked;
}

// Finds the first entry whose text matches exactly, or null. The callers trigger the result
// straight away, so the text they pass must be in the menu.
QAction* EntryOf(const QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

TEST(PickerMenuTest, TheEntryEqualToTheCurrentValueIsTheOnlyTickedOne) {
  // A beat outside the list, such as 2/4, ticks the custom entry, whereas unknown reverb numbers
  // tick nothing. An empty audio format means WAV, yet "wav" ticks nothing because the comparison
  // is case-sensitive.
  const struct {
    const char* picker;
    // A factory rather than a finished menu, so that each menu is built inside its own pass of the
    // loop and deleted at the end of it.
    std::function<QMenu*()> make;
    QStringList ticked;
  } cases[] = {
      {"beat 2/4", [] { return new MenuSetBeat(nullptr, "2/4"); }, {"自定义"}},
      {"beat 4/4", [] { return new MenuSetBeat(nullptr, "4/4"); }, {"4/4"}},
      {"reverb -1", [] { return new MenuSetReverb(-1); }, {}},
      {"reverb 2", [] { return new MenuSetReverb(2); }, {"板式1"}},
      {"reverb 6", [] { return new MenuSetReverb(6); }, {}},
      {"format empty", [] { return new MenuSetAudioFmt(nullptr, ""); }, {"WAV"}},
      {"format wav", [] { return new MenuSetAudioFmt(nullptr, "wav"); }, {}},
      {"format MP3", [] { return new MenuSetAudioFmt(nullptr, "MP3"); }, {"MP3"}},
      {"tone -", [] { return new MenuSetTone(nullptr, "-"); }, {"-"}},
      {"tone F♯小调", [] { return new MenuSetTone(nullptr, "F♯小调"); }, {"F♯小调"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picker);
    std::unique_ptr<QMenu> menu(c.make());
    EXPECT_EQ(Ticked(*menu), c.ticked);
  }
}

TEST(PickerMenuTest, EntriesComeInTheirOrderWithTheirWidths) {
  MenuSetTone tone(nullptr, "-");
  // Stops the test here on a wrong count, since the fixed positions below would otherwise reach
  // past the end of the list.
  ASSERT_EQ(tone.actions().size(), 25);
  // The names use the musical flat and sharp signs, U+266D and U+266F, not the letter b and the
  // number sign. A value spelled with those would match no entry.
  EXPECT_EQ(tone.actions().at(2)->text(), QStringLiteral("B\u266D大调"));
  EXPECT_EQ(tone.actions().at(18)->text(), QStringLiteral("F\u266F小调"));
  EXPECT_EQ(tone.actions().last()->text(), QStringLiteral("C小调"));
  EXPECT_EQ(tone.width(), 96);
  MenuSetBeat beat(nullptr, "4/4");
  EXPECT_EQ(beat.actions().last()->text(), QStringLiteral("自定义"));
  EXPECT_EQ(beat.actions().size(), 7);
  EXPECT_EQ(beat.width(), 80);
  EXPECT_EQ(MenuSetReverb(0).width(), 86);
}

TEST(PickerMenuTest, ChoicesAreReportedByTheirSignals) {
  MenuSetBeat beat(nullptr, "4/4");
  QSignalSpy selected(&beat, &MenuSetBeat::SelectBeat);
  QSignalSpy custom(&beat, &MenuSetBeat::StartCustom);
  EntryOf(beat, "6/8")->trigger();
  // The custom entry has a signal of its own: SelectBeat stays at one emission, the one for 6/8.
  EntryOf(beat, "自定义")->trigger();
  ASSERT_EQ(selected.count(), 1);
  EXPECT_EQ(selected.at(0).at(0).toString(), QStringLiteral("6/8"));
  EXPECT_EQ(custom.count(), 1);

  MenuSetReverb reverb(0);
  QSignalSpy reverb_chosen(&reverb, &MenuSetReverb::SelectReverbType);
  EntryOf(reverb, "房间2")->trigger();
  ASSERT_EQ(reverb_chosen.count(), 1);
  // Reverb choices are reported as numbers, unlike beats and tones, which are reported by their
  // text.
  EXPECT_EQ(reverb_chosen.at(0).at(0).toInt(), 5);

  MenuSetTone tone(nullptr, "-");
  QSignalSpy tone_chosen(&tone, &MenuSetTone::SetTone);
  EntryOf(tone, "E♭大调")->trigger();
  ASSERT_EQ(tone_chosen.count(), 1);
  EXPECT_EQ(tone_chosen.at(0).at(0).toString(), QStringLiteral("E♭大调"));
}

// A hub with the settings store in a private folder and an open-works service of its own.
class PickerWithSettingsTest : public ::testing::Test {
 protected:
  // The body runs after all members are built, so the private folder and the hub override are in
  // place before the local store is opened.
  PickerWithSettingsTest() { hub_.InitLocalSave(); }
  ~PickerWithSettingsTest() override {
    // Pool tasks may still be using the hub or the works, so they have to finish before the store
    // is released and the members are destroyed.
    QThreadPool::globalInstance()->waitForDone();
    hub_.SlRelease();
  }

  // The order of these members matters. The roots need the folder's path, and each override needs
  // the object it points to. Destruction runs backwards, so the overrides end before their
  // objects, and the folder is removed last.
  QTemporaryDir dir_;
  ScopedPathRootOverride roots_{PathRoots{dir_.path() + "/data", QString()}};
  ModelProvider hub_;
  ScopedInstanceOverride<ModelProvider> scoped_hub_{&hub_};
  UserWorkCenter works_;
  ScopedInstanceOverride<UserWorkCenter> scoped_works_{&works_};
};

TEST_F(PickerWithSettingsTest, RollPickerTicksTheStoredNamingAndStoresTheChoice) {
  // A naming the menu does not offer (2) reads as the default one.
  const struct {
    int stored;
    QStringList ticked;
  } cases[] = {{0, {"显示音名"}}, {1, {"显示唱名"}}, {2, {"显示音名"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Stored before the menu is built, because MenuSetRoll takes no current value and looks it up
    // itself.
    hub_.LocalReqPutData(settings::kGroupPreferences, settings::kPreferencesRollType, c.stored);
    MenuSetRoll roll;
    EXPECT_EQ(Ticked(roll), c.ticked);
  }
  MenuSetRoll roll;
  EXPECT_EQ(roll.width(), 105);
  QSignalSpy chosen(&roll, &MenuSetRoll::SetRollType);
  // The loop above left 2 in the store, so the 1 read back below can only come from this choice.
  EntryOf(roll, "显示唱名")->trigger();
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
  // The fallback of -1 differs from the naming numbers, so a missing entry cannot pass for a
  // stored one.
  EXPECT_EQ(
      hub_.LocalReqGetIntData(settings::kGroupPreferences, settings::kPreferencesRollType, -1), 1);
  // Reads the setting by file path, group and key instead of through the hub, which fixes the
  // place and names under which it is kept.
  const QSettings ini(PathUtils::GetConfigFilePath() + "/setting.ini", QSettings::IniFormat);
  EXPECT_EQ(ini.value("preferences/preferences_roll_type").toInt(), 1);
}

TEST_F(PickerWithSettingsTest, PickersWithoutACurrentValueReadTheCurrentWork) {
  works_.OpenWork(UserWorkCenter::New, 0, QString());
  // The work does not have to be there when OpenWork returns. qWaitFor keeps the event loop
  // running until it appears, for ten seconds at most.
  ASSERT_TRUE(QTest::qWaitFor([&] { return works_.GetCurWork() != nullptr; }, 10000));
  const std::shared_ptr<Work> work = SongFixtureAccess::CurrentWork(works_);
  // Clearing first makes the beat and the tone added at position 0 the only ones the pickers can
  // find.
  work->ClearBeat();
  work->AddBeat(0, 6, 8);
  work->ClearTone();
  work->AddTone(0, QStringLiteral("A小调"));
  // The number of cells is the denominator of the entry: 16 ticks 1/16 and 128 ticks 1/128. For 12
  // there is no entry, so nothing is ticked.
  const struct {
    int cells;
    QStringList ticked;
  } adsorb_cases[] = {{16, {"1/16"}}, {12, {}}, {128, {"1/128"}}};
  for (const auto& c : adsorb_cases) {
    work->set_piano_cells(c.cells);
    // A new picker for each case, as the value is looked up for the menu being built.
    EXPECT_EQ(Ticked(MenuSetAdsorb()), c.ticked) << c.cells;
  }
  EXPECT_EQ(Ticked(MenuSetBeat()), QStringList({"6/8"}));
  EXPECT_EQ(Ticked(MenuSetTone()), QStringList({"A小调"}));
}

TEST(MenuCommonTest, SetDataReplacesTheEntriesAndTicksOnlyTheOneAtTheIndex) {
  MenuCommon menu(120);
  EXPECT_EQ(menu.minimumWidth(), 120);
  menu.setData({"甲", "乙", "丙"}, 1);
  EXPECT_EQ(Ticked(menu), QStringList({"乙"}));
  EXPECT_EQ(menu.actions().at(2)->data().toString(), QStringLiteral("丙"));
  // Index 5 lies outside the two entries, so none is ticked. A count of 2 rather than 5 shows that
  // the earlier three are gone.
  menu.setData({"丁", "戊"}, 5);
  EXPECT_EQ(menu.actions().size(), 2);
  EXPECT_EQ(Ticked(menu), QStringList());
  menu.setData({}, 0);
  EXPECT_TRUE(menu.actions().isEmpty());
}

TEST(CvMenuTest, LooksSelectTheirSheetsAndShortcutEventsOfActionsAreSwallowed) {
  // Type 9 has no sheet of its own and falls back to the default one.
  const struct {
    int type;
    const QString& sheet;
  } cases[] = {{0, CvMenu::kDefaultStyle},
               {1, CvMenu::kCommonStyle},
               {2, CvMenu::kCommon_2Style},
               {3, CvMenu::kParamType_Style},
               {9, CvMenu::kDefaultStyle}};
  CvMenu menu;
  for (const auto& c : cases) {
    menu.SetMenuStyle(static_cast<MenuType>(c.type));
    EXPECT_EQ(menu.styleSheet(), c.sheet) << c.type;
  }
  EXPECT_NE(CvMenu::kCommonStyle, CvMenu::kParamType_Style);

  QAction action;
  QWidget other;
  QShortcutEvent shortcut(QKeySequence("Ctrl+C"), 0);
  // eventFilter is public in QObject, so calling through the base reaches the override whatever
  // access CvMenu gives it.
  QObject& filter = menu;
  // True stops the event at the filter. The same event aimed at a plain widget is let through.
  EXPECT_TRUE(filter.eventFilter(&action, &shortcut));
  EXPECT_FALSE(filter.eventFilter(&other, &shortcut));
}

TEST(CvMenuTest, OnlyAMenuWithoutParentDeletesItselfOnClose) {
  QWidget owner;
  EXPECT_FALSE(CvMenu(&owner, kMenuCommon).testAttribute(Qt::WA_DeleteOnClose));
  // Allocated with new, as a menu that deletes itself on close must not live on the stack. It is
  // not closed here, so the test deletes it.
  CvMenu* orphan = new CvMenu();
  EXPECT_TRUE(orphan->testAttribute(Qt::WA_DeleteOnClose));
  delete orphan;
}

TEST(CustomColorActionWidgetTest, TicksTheExactColourInEachSchemeAndReportsClicks) {
  const QList<QString>& scheme_0 = TempWorkCenter::instance()->GetColorGroup(0);
  const QList<QString>& scheme_1 = TempWorkCenter::instance()->GetColorGroup(1);
  CustomColorActionWidget chooser(scheme_0.at(5));
  EXPECT_EQ(chooser.size(), QSize(120, 270));
  EXPECT_EQ(chooser.scheme(0)->checkedId(), 5);
  // The button ids are positions in the colour list. If scheme 1 lacks the colour, indexOf gives
  // -1, which is also what checkedId returns when no button is checked.
  EXPECT_EQ(chooser.scheme(1)->checkedId(), scheme_1.indexOf(scheme_0.at(5)));
  QSignalSpy changed(&chooser, &CustomColorActionWidget::changeColor);
  chooser.scheme(1)->button(2)->click();
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toString(), scheme_1.at(2));
  // The schemes are separate button groups, so a click in one leaves the tick of the other alone.
  EXPECT_EQ(chooser.scheme(0)->checkedId(), 5);

  // Colours are compared as text, so the same colour in lower case ticks nothing in either scheme.
  CustomColorActionWidget lower_case(scheme_0.at(5).toLower());
  EXPECT_EQ(lower_case.scheme(0)->checkedId(), -1);
  EXPECT_EQ(lower_case.scheme(1)->checkedId(), -1);
}

}  // namespace
}  // namespace cantiva
