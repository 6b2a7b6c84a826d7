/*
 * Drives the preferences dialog with real mouse and key events, then checks what it shows, stores
 * and asks of the engine. A test first seeds the settings, the config or the devices, because the
 * dialog takes its values when it opens. It then calls Open, works on child widgets found by
 * object name, and leaves through "post_bt" to apply or through "cancel_bt" or Escape to reject.
 * Results are read from the settings store, the shared config, the running output device or the
 * captured logs. Device switches finish later than the click that asks for them, so the tests wait
 * before they judge the outcome.
 */
#include "view/dialog/preferences_setting_dialog/preferences_setting_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QThreadPool>

#include "bridge_fixture.h"
#include "dialog_finder.h"
#include "models/config/app_config_center.h"
#include "models/local/setting_keys.h"
#include "view/common/toast/cv_toast.h"
#include "view/dialog/preferences_setting_dialog/device_dialog_registration.h"
#include "virtual_midi/virtual_midi_system.h"

namespace cantiva {
namespace {

namespace keys = settings;

// Given as the fallback of a store read, so a key that was never written can be told from one that
// holds an empty text or a default value.
constexpr char kAbsent[] = "<absent>";

// The dialog on the virtual devices as they are after a reset ("Virtual Output 2" the
// default, "Virtual Output 1", and a WeMeet device that is never listed; two virtual MIDI
// keyboards), with the engine running, a private settings store, export options and toast.
class PreferencesDialogTest : public test::BridgeTest {
 protected:
  // The devices are reset before the engine starts, so the engine comes up on the known list and
  // not on what an earlier test left behind.
  PreferencesDialogTest() {
    devices().reset();
    devices().setPacing(virtual_audio::Pacing::kManual);
    startEngine();
  }
  // The pointer is null if the dialog has already been deleted, and deleting null does nothing.
  // This body runs before the members are destroyed, so the dialog goes while the config and toast
  // overrides are still in place.
  ~PreferencesDialogTest() override { delete dialog_.data(); }

  // Opens the dialog without a parent, on the devices page if device_tab is true. It waits for the
  // window to be active, since the focus checks and key events of the tests depend on that.
  void Open(bool device_tab) {
    dialog_ = new PreferencesSettingDialog(nullptr, device_tab);
    dialog_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.data()));
    dialog_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.data()));
  }
  template <typename T>
  T* Child(const char* name) const {
    // Searches all descendants for both the type and the object name, and gives null if either
    // does not match. The callers use the result without a check.
    return dialog_->findChild<T*>(name);
  }
  QString Text(const char* label) const { return Child<QLabel>(label)->text(); }
  QString Toast() const { return toast_.findChild<QLabel*>("content_text")->text(); }
  // Reads the value as text whatever type was put, so the number 120 comes back as "120" and a
  // bool as "true" or "false".
  QString Stored(const char* key) {
    return hub_.LocalReqGetQStrData(keys::kGroupPreferences, key, kAbsent);
  }

  // Presses the box; the menu it opened, or null.
  static QMenu* OpenMenu(QWidget* box) {
    // Only a press is sent. The call has to return while the menu is still up, so this relies on a
    // menu that does not block. A popup of another type also gives null through the cast.
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 5));
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }
  // Keeps the order of the menu and leaves out separators, so tests can compare the result with a
  // plain list of texts.
  static QStringList Entries(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator()) texts.append(action->text());
    }
    return texts;
  }
  // Clicks the middle of the entry's rectangle, the way a user would, instead of triggering the
  // action. It returns right after the click, as the menu may be closing by then. An unknown text
  // fails the test.
  static void Choose(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
      if (action->text() == text) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return;
      }
    }
    ADD_FAILURE() << "no menu entry " << text.toStdString();
  }
  // Replaces the field's text by typing and leaves it with Return.
  static void TypeAndLeave(QLineEdit* field, const QString& text) {
    field->setFocus();
    // Backspace empties the field even when the new text is empty, where keyClicks sends no key at
    // all. Typing, unlike setText, also passes each character through the field's own input
    // checks.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  }
  // The switch finishes some time after the call, so this waits until the engine reports the
  // device. Tests use it to start from a device that is not the default.
  static void SwitchAndWait(const std::string& name) {
    ContextBridge::setOutputAudioDevice(name);
    ASSERT_TRUE(test::WaitUntil([&] { return devices().runningDevice().name == name; }));
  }
  // Lets background work and pending events finish before reading the name. Without that, a check
  // that nothing was switched could pass merely because the switch was still under way.
  static std::string Running() {
    QThreadPool::globalInstance()->waitForDone();
    settle();
    return devices().runningDevice().name;
  }

  // Each object is declared before the override that points to it. Members are destroyed in
  // reverse order, so the override ends before its object does.
  AppConfigCenter config_;
  ScopedInstanceOverride<AppConfigCenter> scoped_config_{&config_};
  CvToast toast_;
  ScopedInstanceOverride<CvToast> scoped_toast_{&toast_};
  QPointer<PreferencesSettingDialog> dialog_;
};

TEST_F(PreferencesDialogTest, FreshInstallationShowsTheDefaults) {
  Open(false);
  EXPECT_EQ(Child<QLineEdit>("bpm_line_edit")->text(), "120.0");
  EXPECT_EQ(Child<QLineEdit>("beat_line_edit")->text(), "4/4");
  // The display keeps two places for each number, blanks included, while text() gives the same
  // signature without the blanks.
  EXPECT_EQ(Child<QLineEdit>("beat_line_edit")->displayText(), " 4/4 ");
  EXPECT_FALSE(Child<QLineEdit>("beat_line_edit")->isEnabled());
  EXPECT_EQ(Text("tone_text_label"), "-");
  EXPECT_EQ(Text("audio_fmt_label"), "WAV");
  EXPECT_TRUE(Child<QCheckBox>("auto_breath_cb_")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>("play_restore")->isChecked());
  EXPECT_EQ(Child<QTabWidget>("tab_widget")->currentWidget()->objectName(), "tab1");
}

struct TempoCase {
  const char* typed;
  const char* shown;
};

class PreferencesTempoTest : public PreferencesDialogTest,
                             public ::testing::WithParamInterface<TempoCase> {};

// The text is checked when Return takes the focus away, so the test first makes sure that the
// focus is gone and then reads the corrected tempo.
TEST_P(PreferencesTempoTest, LeavingTheFieldKeepsTheTempoInRange) {
  Open(false);
  auto* field = Child<QLineEdit>("bpm_line_edit");
  TypeAndLeave(field, GetParam().typed);
  EXPECT_FALSE(field->hasFocus());
  EXPECT_EQ(field->text(), GetParam().shown);
}

// The range is 30 to 400: "500" drops to 400.0, while "12" and an empty field rise to 30.0. A
// second decimal is cut and not rounded, so 95.56 gives 95.5. The last 0 of "2000" is not accepted
// while typing, which leaves 200.0; a tempo of 2000 would have ended at 400.0.
INSTANTIATE_TEST_SUITE_P(Typed, PreferencesTempoTest,
                         ::testing::Values(TempoCase{"500", "400.0"}, TempoCase{"", "30.0"},
                                           TempoCase{"12", "30.0"}, TempoCase{"95.56", "95.5"},
                                           TempoCase{"2000", "200.0"}));

// The toast flag tells whether the hint about the allowed lower numbers (1, 2, 4, 8 and 16) must
// appear.
struct BeatCase {
  const char* typed;
  const char* shown;
  bool toast;
};

class PreferencesBeatTest : public PreferencesDialogTest,
                            public ::testing::WithParamInterface<BeatCase> {};

TEST_P(PreferencesBeatTest, CustomSignatureIsCheckedWhenTheFieldIsLeft) {
  Open(false);
  QMenu* menu = OpenMenu(Child<QFrame>("beat_layout"));
  ASSERT_NE(menu, nullptr);
  // This entry means "custom". Choosing it enables the field and gives it the focus, and leaving
  // the field disables it again.
  Choose(menu, "自定义");
  auto* field = Child<QLineEdit>("beat_line_edit");
  ASSERT_TRUE(field->isEnabled());
  ASSERT_TRUE(field->hasFocus());
  field->selectAll();
  QTest::keyClicks(field, GetParam().typed);
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(field->text(), GetParam().shown);
  EXPECT_FALSE(field->isEnabled());
  EXPECT_EQ(Toast(), GetParam().toast ? "只支持1、2、4、8、16哦~" : "");
}

// The four characters fill two places on each side of the slash, and a space leaves its place
// blank. "0 3 " reads as 0/3: the 0 rises to 1, and 3 is not an allowed lower number, so it
// becomes 4 with the toast. "4016" reads as 40/16 and is cut to 32/16 without a toast.
INSTANTIATE_TEST_SUITE_P(Typed, PreferencesBeatTest,
                         ::testing::Values(BeatCase{"0 3 ", "1/4", true},
                                           BeatCase{"4016", "32/16", false},
                                           BeatCase{" 7 8", "7/8", false}));

TEST_F(PreferencesDialogTest, TimeSignatureMenuEntryIsTaken) {
  Open(false);
  QMenu* menu = OpenMenu(Child<QFrame>("beat_layout"));
  ASSERT_NE(menu, nullptr);
  Choose(menu, "6/8");
  EXPECT_EQ(Child<QLineEdit>("beat_line_edit")->text(), "6/8");
  Child<QPushButton>("post_bt")->click();
  // The signature is stored under two keys, the upper number in BeatX and the lower one in BeatY.
  EXPECT_EQ(Stored(keys::kPreferencesBeatX), "6");
  EXPECT_EQ(Stored(keys::kPreferencesBeatY), "8");
}

struct ApplyCase {
  const char* name;
  bool stored_before;
};

class PreferencesApplyTest : public PreferencesDialogTest,
                             public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(PreferencesApplyTest, ApplyingUntouchedWritesTheLoadedValues) {
  // The order is that of the stored list below: auto breath, last play, tempo, upper and lower
  // beat number, key and format. The tempo is stored as "120" although the field shows "120.0".
  QStringList expected = {"true", "false", "120", "4", "4", "-", "WAV"};
  if (GetParam().stored_before) {
    // Each value differs from the default of its key, so a setting that was not loaded would be
    // written back as the default and fail the comparison.
    hub_.LocalReqPutData(keys::kGroupPreferences, keys::kPreferencesAutoBreath, false);
    hub_.LocalReqPutData(keys::kGroupPreferences, keys::kPreferencesLastPlay, true);
    hub_.LocalReqPutData(keys::kGroupPreferences, keys::kPreferencesBpm, 95.5);
    hub_.LocalReqPutData(keys::kGroupPreferences, keys::kPreferencesBeatX, 3);
    hub_.LocalReqPutData(keys::kGroupPreferences, keys::kPreferencesBeatY, 8);
    hub_.LocalReqPutData(keys::kGroupPreferences, keys::kPreferencesTone, "A小调");
    hub_.LocalReqPutData(keys::kGroupPreferences, keys::kPreferencesExportAudioFmt, "OGG");
    expected = {"false", "true", "95.5", "3", "8", "A小调", "OGG"};
  }
  Open(false);
  Child<QPushButton>("post_bt")->click();
  const QStringList stored = {
      Stored(keys::kPreferencesAutoBreath),    Stored(keys::kPreferencesLastPlay),
      Stored(keys::kPreferencesBpm),           Stored(keys::kPreferencesBeatX),
      Stored(keys::kPreferencesBeatY),         Stored(keys::kPreferencesTone),
      Stored(keys::kPreferencesExportAudioFmt)};
  EXPECT_EQ(stored, expected);
  // Applying also hands the last-play choice to the open work, beside storing it.
  EXPECT_EQ(work().is_last_play(), GetParam().stored_before);
  // The dialog may be deleted already or only hidden, and both count as closed.
  EXPECT_TRUE(dialog_.isNull() || !dialog_->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Settings, PreferencesApplyTest,
                         ::testing::Values(ApplyCase{"fresh", false}, ApplyCase{"stored", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FormatCase {
  const char* name;
  bool escape;
};

class PreferencesFormatTest : public PreferencesDialogTest,
                              public ::testing::WithParamInterface<FormatCase> {};

TEST_P(PreferencesFormatTest, PickedFormatIsUsedAtOnceAndTakenBackOnRejection) {
  // OGG is set before opening and is not the default WAV, so the last check proves a return to the
  // earlier format and not a fall back to the default.
  config_.set_export_audio_format("OGG");
  Open(false);
  QMenu* menu = OpenMenu(Child<QFrame>("audio_fmt_layout"));
  ASSERT_NE(menu, nullptr);
  Choose(menu, "MP3");
  EXPECT_EQ(Text("audio_fmt_label"), "MP3");
  EXPECT_EQ(config_.export_audio_format(), "MP3");
  if (GetParam().escape) {
    QTest::keyClick(dialog_.data(), Qt::Key_Escape);
  } else {
    Child<QPushButton>("cancel_bt")->click();
  }
  // A rejected pick reaches the shared config for a while but never the store.
  EXPECT_EQ(Stored(keys::kPreferencesExportAudioFmt), kAbsent);
  EXPECT_EQ(config_.export_audio_format(), "OGG");
}

INSTANTIATE_TEST_SUITE_P(Rejections, PreferencesFormatTest,
                         ::testing::Values(FormatCase{"cancel", false}, FormatCase{"escape", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the rejected pick: after an apply the format stays in the config and is
// written to the store as well.
TEST_F(PreferencesDialogTest, PickedFormatIsStoredByApply) {
  Open(false);
  QMenu* menu = OpenMenu(Child<QFrame>("audio_fmt_layout"));
  ASSERT_NE(menu, nullptr);
  Choose(menu, "MP3");
  Child<QPushButton>("post_bt")->click();
  EXPECT_EQ(Stored(keys::kPreferencesExportAudioFmt), "MP3");
  EXPECT_EQ(config_.export_audio_format(), "MP3");
}

TEST_F(PreferencesDialogTest, KeyMenuEntryIsShownAndStored) {
  Open(false);
  QMenu* menu = OpenMenu(Child<QFrame>("tone_layout"));
  ASSERT_NE(menu, nullptr);
  Choose(menu, "C大调");
  EXPECT_EQ(Text("tone_text_label"), "C大调");
  Child<QPushButton>("post_bt")->click();
  EXPECT_EQ(Stored(keys::kPreferencesTone), "C大调");
}

TEST_F(PreferencesDialogTest, OutputMenuListsTheEngineDevicesAndApplySwitches) {
  // Starts on the second entry, so the label must come from the running device and not from the
  // top of the menu.
  SwitchAndWait("Virtual Output 1");
  Open(false);
  EXPECT_EQ(Text("out_dev_text_label"), "Virtual Output 1");
  QMenu* menu = OpenMenu(Child<QFrame>("out_dev_layout"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Entries(menu), QStringList({"Virtual Output 2", "Virtual Output 1"}));
  Choose(menu, "Virtual Output 2");
  EXPECT_EQ(Text("out_dev_text_label"), "Virtual Output 2");
  // A pick changes only the label. Running waits for pending work, so the old name here shows that
  // no switch has been started before the apply.
  EXPECT_EQ(Running(), "Virtual Output 1");
  Child<QPushButton>("post_bt")->click();
  EXPECT_TRUE(test::WaitUntil([] { return Running() == "Virtual Output 2"; }));
}

// The engine opens its first MIDI input by itself when it starts, so what the dialog asks
// for is read from the engine's log of each selection.
TEST_F(PreferencesDialogTest, ApplyWithoutAPickOpensTheFirstMidiInput) {
  Open(false);
  EXPECT_EQ(Text("out_dev_text_label_2"), "Virtual MIDI Keyboard 1");
  // The capture begins once the dialog is open, so a selection logged during the engine's start
  // cannot satisfy the check.
  test::LogCapture logs;
  Child<QPushButton>("post_bt")->click();
  EXPECT_TRUE(logs.Contains(google::GLOG_INFO, "SetMIDIInput, index 0"));
}

TEST_F(PreferencesDialogTest, PickedMidiInputIsOpenedByApply) {
  auto& midi = virtual_midi::VirtualMidiSystem::instance();
  // The list is kept for the identifier of the second keyboard, which has index 1 here as in the
  // menu.
  const std::vector<virtual_midi::DeviceInfo> inputs = midi.devices();
  Open(false);
  test::LogCapture logs;
  QMenu* menu = OpenMenu(Child<QFrame>("out_dev_layout_2"));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(logs.Contains(google::GLOG_INFO, "ShowMIDIMenu"));
  EXPECT_EQ(Entries(menu), QStringList({"Virtual MIDI Keyboard 1", "Virtual MIDI Keyboard 2"}));
  Choose(menu, "Virtual MIDI Keyboard 2");
  EXPECT_TRUE(logs.QtContains(QtDebugMsg, "onMIDIChange"));
  EXPECT_EQ(Text("out_dev_text_label_2"), "Virtual MIDI Keyboard 2");
  Child<QPushButton>("post_bt")->click();
  EXPECT_TRUE(logs.Contains(google::GLOG_INFO, "SetMIDIInput, index 1"));
  // The picked input must be the sole request; opening the first one on the way would also be a
  // failure.
  EXPECT_FALSE(logs.Contains(google::GLOG_INFO, "SetMIDIInput, index 0"));
  EXPECT_EQ(midi.startedCount(inputs[1].identifier), 1);
}

TEST_F(PreferencesDialogTest, WithoutMidiInputsTheBoxSaysSoAndApplySelectsNone) {
  // The list is emptied before the dialog opens, so the box shows its text for "no MIDI devices"
  // and pressing it opens no menu.
  virtual_midi::VirtualMidiSystem::instance().setDevices({});
  Open(false);
  EXPECT_EQ(Text("out_dev_text_label_2"), "没有MIDI设备");
  EXPECT_EQ(OpenMenu(Child<QFrame>("out_dev_layout_2")), nullptr);
  test::LogCapture logs;
  Child<QPushButton>("post_bt")->click();
  EXPECT_FALSE(logs.Contains(google::GLOG_INFO, "SetMIDIInput"));
}

// In device mode the box offers the default output instead of the running one, and the cancel
// button switches to it. Escape in the same mode leaves the running device alone, as the rejection
// cases further down show.
TEST_F(PreferencesDialogTest, DeviceModeShowsTheDefaultAndCancelSwitchesToIt) {
  SwitchAndWait("Virtual Output 1");
  Open(true);
  EXPECT_EQ(Child<QTabWidget>("tab_widget")->currentWidget()->objectName(), "tab2");
  EXPECT_EQ(Text("out_dev_text_label"), "Virtual Output 2");
  Child<QPushButton>("cancel_bt")->click();
  EXPECT_TRUE(test::WaitUntil([] { return Running() == "Virtual Output 2"; }));
}

TEST_F(PreferencesDialogTest, AMidiDeviceChangeOpensTheDevicesPageOnce) {
  RegisterDeviceDialog(control_);
  // Both changes arrive before any dialog is waited for, so the second must not lead to another
  // one.
  ContextBridge::mMidiDeviceHandler();
  ContextBridge::mMidiDeviceHandler();
  auto* shown = test::WaitForShownDialog<PreferencesSettingDialog>();
  ASSERT_NE(shown, nullptr);
  // Handing the dialog to the fixture gets it deleted at the end of the test.
  dialog_ = shown;
  EXPECT_EQ(Child<QTabWidget>("tab_widget")->currentWidget()->objectName(), "tab2");
  EXPECT_EQ(shown->parent(), nullptr);
  EXPECT_FALSE(shown->isModal());
  // Gives a second dialog, had one been queued, the chance to appear before the visible ones are
  // counted.
  ProcessEvents();
  int open = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<PreferencesSettingDialog*>(widget) && widget->isVisible()) ++open;
  }
  EXPECT_EQ(open, 1);
}

// A closed devices page goes, and the next change of the MIDI devices opens it again.
TEST_F(PreferencesDialogTest, AClosedDevicesPageOpensAgainOnTheNextMidiDeviceChange) {
  RegisterDeviceDialog(control_);
  ContextBridge::mMidiDeviceHandler();
  const QPointer<PreferencesSettingDialog> first =
      test::WaitForShownDialog<PreferencesSettingDialog>();
  ASSERT_FALSE(first.isNull());
  first->reject();
  ProcessEvents();
  // Processing events does not carry out deferred deletions requested at this loop level, so they
  // are sent by hand. The QPointer then shows whether the closed dialog is really gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  ContextBridge::mMidiDeviceHandler();
  dialog_ = test::WaitForShownDialog<PreferencesSettingDialog>();
  EXPECT_FALSE(dialog_.isNull());
}

struct NoSwitchCase {
  const char* name;
  bool device_tab;
  bool escape;
};

class PreferencesNoSwitchTest : public PreferencesDialogTest,
                                public ::testing::WithParamInterface<NoSwitchCase> {};

TEST_P(PreferencesNoSwitchTest, RejectingSwitchesNothing) {
  SwitchAndWait("Virtual Output 1");
  Open(GetParam().device_tab);
  if (GetParam().escape) {
    QTest::keyClick(dialog_.data(), Qt::Key_Escape);
  } else {
    Child<QPushButton>("cancel_bt")->click();
  }
  EXPECT_EQ(Running(), "Virtual Output 1");
}

// The cancel button in device mode is absent from these cases because it does switch the output.
INSTANTIATE_TEST_SUITE_P(Rejections, PreferencesNoSwitchTest,
                         ::testing::Values(NoSwitchCase{"menu_cancel", false, false},
                                           NoSwitchCase{"menu_escape", false, true},
                                           NoSwitchCase{"device_escape", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cantiva
