/*
 * Builds the song dialogs for tempo, time signature, tone, singing method and tapped speed, plus
 * two menus that dialogs open. Plain dialogs pass through Kept, which leaves their ownership to
 * the returned pointer. PickMenu instead opens a menu by clicking a button and lets the dialog go,
 * and TappedFourTimes replaces the shared clock so that its taps have exact times.
 */
#include "song_dialog_entries.h"

#include <QAbstractButton>

#include "util/scoped_instance_override.h"
#include "view/common/clock/ui_clock.h"
#include "view/common/menu/menu_common.h"
#include "view/dialog/sing_method/sing_method_dialog.h"
#include "view/dialog/speed_test/manual_speed_ing_dialog.h"
#include "view/dialog/speed_test/manual_speed_test_dialog.h"
#include "view/dialog/tempo/bpm_setting_dialog.h"
#include "view/dialog/tempo/time_signature_setting_dialog.h"
#include "view/dialog/tone/rising_falling_tone_dialog.h"

namespace cantiva::gallery {

namespace {

// A clock whose reading moves only when told, so the taps below are half a second apart.
class SteppedClock : public UiClock {
 public:
  qint64 MonotonicMs() const override { return now_ms_; }
  void Step(qint64 ms) { now_ms_ += ms; }

 private:
  qint64 now_ms_ = 0;
};

// Returns the concrete dialog type, so callers can still use its own methods, such as Update,
// before it becomes a plain QWidget pointer.
template <typename Dialog>
std::unique_ptr<Dialog> Kept(std::unique_ptr<Dialog> dialog) {
  dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  return dialog;
}

std::unique_ptr<QWidget> TappedFourTimes() {
  constexpr int kTaps = 4;
  constexpr int kIntervalMs = 500;
  SteppedClock clock;
  // In place before the window is built, so no tap reads the real clock. Declared after |clock|,
  // the override is undone before the clock is destroyed.
  const ScopedInstanceOverride<UiClock> scoped(&clock);
  auto tapping = Kept(std::make_unique<ManualSpeedIngDialog>(nullptr));
  for (int tap = 0; tap < kTaps; ++tap) {
    // Stepping before each tap gives readings of 500, 1000, 1500 and 2000 ms. The three gaps of
    // 500 ms correspond to 60000 / 500 = 120 BPM.
    clock.Step(kIntervalMs);
    tapping->Update();
  }
  return tapping;
}

// The pick menu a dialog opens from the button named |picker|, taken out of the dialog.
std::unique_ptr<QWidget> PickMenu(std::unique_ptr<QDialog> dialog, const char* picker) {
  dialog->findChild<QAbstractButton*>(QLatin1String(picker))->click();
  auto* menu = dialog->findChild<MenuCommon*>();
  menu->hide();
  // The dialog is destroyed when this function returns and would take a child menu with it, so the
  // menu is detached first. The flags are passed along because setParent without them resets the
  // window flags.
  menu->setParent(nullptr, menu->windowFlags());
  return std::unique_ptr<QWidget>(menu);
}

}  // namespace

std::vector<GalleryEntry> SongDialogEntries() {
  return {
      {"bpm_setting", [] { return Kept(std::make_unique<BPMSettingDialog>(nullptr)); }},
      {"time_signature_setting",
       [] { return Kept(std::make_unique<TimeSignatureSettingDialog>(nullptr)); }},
      {"time_signature_menu",
       [] { return PickMenu(std::make_unique<TimeSignatureSettingDialog>(nullptr), "sel_bt_"); }},
      {"manual_speed_test",
       [] {
         auto dialog = Kept(std::make_unique<ManualSpeedTestDialog>(nullptr));
         dialog->SpeedDialogShowed();
         return dialog;
       }},
      {"manual_speed_ing", [] { return Kept(std::make_unique<ManualSpeedIngDialog>(nullptr)); }},
      {"manual_speed_ing_tapped", TappedFourTimes},
      {"rising_falling_tone",
       [] { return Kept(std::make_unique<RisingFallingToneDialog>(2, nullptr)); }},
      {"rising_falling_tone_menu",
       [] {
         return PickMenu(std::make_unique<RisingFallingToneDialog>(-2, nullptr), "tone_sel_click");
       }},
      {"sing_method", [] { return Kept(std::make_unique<SingMethodDialog>(nullptr)); }},
  };
}

}  // namespace cantiva::gallery
