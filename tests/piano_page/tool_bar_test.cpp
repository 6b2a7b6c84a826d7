/*
 * Works the tool bar by keys, clicks and its division menu, and compares the buttons with the
 * state behind them: the work, the tools per mode and the open pattern. Edits fall into two kinds
 * here. A new division is pushed on the undo history, while snap, triplets and rap style only mark
 * the work unsaved, so many tests compare index() before and after. Keys act on the mode in force,
 * so the order of key presses within a test matters.
 */
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "models/module/create_module_service.h"
#include "models/module/track_module_service.h"
#include "page_fixture.h"
#include "view/piano/params/params_area.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/piano_widget.h"

namespace cantiva::test {

namespace {

// Adds short ways to read the tool of each mode and to use the division menu. The notes tool and
// the pitch tool are stored apart, which lets a test see that changing one leaves the other alone.
class PianoToolBarTest : public PageTest {
 protected:
  MenuEditObj::Control_Type NotesTool() const {
    return tools_.GetControlType(MenuEditObj::TYPE_NOTES);
  }
  MenuEditObj::Control_Type PitchTool() const {
    return tools_.GetControlType(MenuEditObj::TYPE_PITCH);
  }
  QString LabelText() const { return form().adsorb_label->text(); }
  // Picks |entry| in the division menu opened from the snap label.
  void ChooseDivision(const QString& entry) {
    // Queued before the click, because the click may not return while the menu is open. The timer
    // then fires from the menu's own event loop or, if the click returns at once, from the wait
    // below.
    QTimer::singleShot(0, [entry] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(widget);
        // An open menu is a top-level window of its own. Hidden menus are skipped, as they can
        // hold entries with the same text.
        if (menu == nullptr || !menu->isVisible()) continue;
        for (QAction* action : menu->actions()) {
          if (action->text() == entry) action->trigger();
        }
        // trigger() on an action does not close its menu, so the menu is closed here; a menu that
        // blocks would otherwise never return.
        menu->close();
      }
    });
    QTest::mouseClick(form().adsorb_label, Qt::LeftButton);
    QTest::qWait(20);
  }
};

TEST_F(PianoToolBarTest, TheFormHasTheBarsSizesAndTexts) {
  EXPECT_EQ(bar_->height(), 30);
  // Qt style sheets can select a widget by object name, so a changed name could cost the bar its
  // styling.
  EXPECT_EQ(bar_->objectName(), "cantiva__PianoToolBar");
  EXPECT_EQ(form().beat->size(), QSize(80, 20));
  EXPECT_EQ(form().control->size(), QSize(307, 20));
  EXPECT_EQ(form().sing_method_container->width(), 100);
  EXPECT_EQ(form().tool_rap_beat->text(), "节奏");
  EXPECT_EQ(form().tool_rap_freedom->text(), "自由");
  EXPECT_EQ(form().sine_wave_check->text(), "颤音跟随");
  EXPECT_EQ(LabelText(), "1/16");
}

TEST_F(PianoToolBarTest, DigitKeysPushADivisionOnlyWhenItChanges) {
  const int before = index();
  // The song starts at 1/16, which is what key 3 picks, so nothing is pushed. Key 4 picks 1/32 and
  // adds one step.
  Key(Qt::Key_3);
  EXPECT_EQ(index(), before);
  Key(Qt::Key_4);
  EXPECT_EQ(index(), before + 1);
  EXPECT_EQ(HistoryTexts().last(), "编辑分割");
  EXPECT_EQ(work().piano_cells(), 32);
  EXPECT_EQ(LabelText(), "1/32");
  // The label must follow the work when it changes through the history, not just when a key is
  // pressed.
  Undo();
  EXPECT_EQ(LabelText(), "1/16");
}

TEST_F(PianoToolBarTest, TheDivisionInForcePushesNothingFromTheMenu) {
  const int before = index();
  ChooseDivision(QStringLiteral("1/16"));
  EXPECT_EQ(index(), before);
  EXPECT_EQ(LabelText(), "1/16");
  // The step from 16 to 8 cells is a real change, so the same path that pushed nothing for 1/16
  // now pushes once.
  ChooseDivision(QStringLiteral("1/8"));
  EXPECT_EQ(index(), before + 1);
  EXPECT_EQ(work().piano_cells(), 8);
}

TEST_F(PianoToolBarTest, SnapOffGreysTheLabelAndKeepsItsDivision) {
  ASSERT_FALSE(unsaved());
  const int before = index();
  form().adsorb_btn->click();
  EXPECT_FALSE(work().is_adsorb());
  EXPECT_FALSE(form().adsorb_label->property("active").toBool());
  EXPECT_EQ(LabelText(), "1/16");
  // Snap is saved with the work but cannot be undone: the index stays and unsaved() turns true.
  EXPECT_EQ(index(), before);
  EXPECT_TRUE(unsaved());
  Key(Qt::Key_QuoteLeft);
  EXPECT_TRUE(work().is_adsorb());
  EXPECT_TRUE(form().adsorb_label->property("active").toBool());
}

TEST_F(PianoToolBarTest, TripletsOfTheOpenedSongShowCheckedBoldAndWhite) {
  work().set_triplets(true);
  // The flag was set on the work directly, past the tool bar. This signal tells the bar to read
  // the work again.
  emit control_.StateChanged();
  EXPECT_TRUE(form().triplets_btn->isChecked());
  EXPECT_EQ(form().triplets_btn->font().weight(), QFont::Bold);
  // The test reads no colour: the "active" property stands for the white text.
  EXPECT_TRUE(form().triplets_btn->property("active").toBool());
  const int before = index();
  // T toggles, so it switches the triplets set above off again, with no undo step.
  Key(Qt::Key_T);
  EXPECT_FALSE(work().is_triplets());
  EXPECT_FALSE(form().triplets_btn->isChecked());
  EXPECT_EQ(form().triplets_btn->font().weight(), QFont::Normal);
  EXPECT_EQ(index(), before);
  EXPECT_TRUE(unsaved());
}

TEST_F(PianoToolBarTest, FunctionKeysPickOnlyTheToolsOfTheCurrentMode) {
  EXPECT_EQ(NotesTool(), MenuEditObj::CONTROL_PEN);
  // Each key in one mode, with the tool of that mode afterwards; the other mode's stays.
  const struct {
    int key;
    bool pitch_mode;
    MenuEditObj::Control_Type tool;
  } cases[] = {
      {Qt::Key_F5, false, MenuEditObj::CONTROL_PEN},
      {Qt::Key_F6, false, MenuEditObj::CONTROL_PEN},
      {Qt::Key_F7, false, MenuEditObj::CONTROL_PEN},
      {Qt::Key_F3, false, MenuEditObj::CONTROL_ERASER},
      {Qt::Key_F4, false, MenuEditObj::CONTROL_CUT},
      {Qt::Key_F1, false, MenuEditObj::CONTROL_SELECT},
      {Qt::Key_F5, true, MenuEditObj::CONTROL_ANCHOR_POINT},
      {Qt::Key_F1, true, MenuEditObj::CONTROL_ANCHOR_POINT},
      {Qt::Key_F4, true, MenuEditObj::CONTROL_ANCHOR_POINT},
      {Qt::Key_F3, true, MenuEditObj::CONTROL_ERASER},
      {Qt::Key_F2, true, MenuEditObj::CONTROL_PEN},
      {Qt::Key_F7, true, MenuEditObj::CONTROL_FIXED_BRUSH},
      {Qt::Key_F6, true, MenuEditObj::CONTROL_VIBRATO},
  };
  // The rows run in order on one page, and a key that means nothing in a mode must leave the tool
  // of the row before. In pitch mode F5 picks the anchor point, then F1 and F4 keep it. Moving a
  // row can change the tool the next ones should expect.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Q toggles the mode, so it is pressed only when the mode is wrong: once in this table, before
    // the first pitch row.
    if (form().pitch_btn_->isChecked() != c.pitch_mode) Key(Qt::Key_Q);
    // Read after the mode switch and before the key, so a difference below can only come from the
    // key.
    const MenuEditObj::Control_Type other = c.pitch_mode ? NotesTool() : PitchTool();
    Key(c.key);
    EXPECT_EQ(c.pitch_mode ? PitchTool() : NotesTool(), c.tool);
    EXPECT_EQ(c.pitch_mode ? NotesTool() : PitchTool(), other);
  }
}

TEST_F(PianoToolBarTest, LeavingPitchModeWithTheVibratoToolShowsTheNotesTool) {
  // Takes the eraser in notes mode first. The pen is the starting tool, so coming back to the
  // eraser proves that the notes tool was remembered.
  Key(Qt::Key_F3);
  Key(Qt::Key_Q);
  ASSERT_TRUE(state_->is_draw_pitch());
  Key(Qt::Key_F6);
  EXPECT_FALSE(form().sine_wave_check->isHidden());
  EXPECT_TRUE(form().tool_vibrato->isChecked());
  EXPECT_TRUE(form().tool_mouse->isHidden());
  Key(Qt::Key_Q);
  EXPECT_FALSE(state_->is_draw_pitch());
  EXPECT_TRUE(form().sine_wave_check->isHidden());
  EXPECT_TRUE(form().tool_eraser->isChecked());
  // Both tools belong to one bar, so the vibrato button must lose its check as well as be hidden.
  EXPECT_FALSE(form().tool_vibrato->isChecked());
  EXPECT_TRUE(form().tool_vibrato->isHidden());
  EXPECT_FALSE(form().tool_mouse->isHidden());
}

TEST_F(PianoToolBarTest, ARecordingSwitchesEveryEditModeOff) {
  Key(Qt::Key_Q);
  Key(Qt::Key_W);
  Key(Qt::Key_E);
  // The three modes can be on together, so the recording has several to end at once.
  ASSERT_TRUE(state_->is_draw_pitch() && state_->is_draw_phone() && state_->params_area_is_show());
  // The analytics hear one mode per key, in the order Q, W, E.
  EXPECT_EQ(sensor_.modes, QStringList({"音高", "音素", "参数"}));
  // Nothing is recorded; the status signal alone must end the modes.
  emit control_.MidiRecordStatus(AudioControl::MidiRecordStart);
  EXPECT_FALSE(state_->is_draw_pitch());
  EXPECT_FALSE(state_->is_draw_phone());
  EXPECT_FALSE(state_->params_area_is_show());
  EXPECT_FALSE(page_->params_area()->isVisible());
  EXPECT_FALSE(form().params_btn_->isChecked());
}

TEST_F(PianoToolBarTest, TheOnScreenKeyboardSilencesOnlyTheLetterKeys) {
  control_.set_key_board_show(true);
  // Each of Q, W, E, T and the back quote normally toggles one of the flags checked below, so a
  // key that still worked would show as a changed flag.
  for (int key : {int(Qt::Key_Q), int(Qt::Key_W), int(Qt::Key_E), int(Qt::Key_T),
                  int(Qt::Key_QuoteLeft), 0xB7})
    Key(key);
  EXPECT_FALSE(state_->is_draw_pitch());
  EXPECT_FALSE(state_->is_draw_phone());
  EXPECT_FALSE(state_->params_area_is_show());
  EXPECT_FALSE(work().is_triplets());
  EXPECT_TRUE(work().is_adsorb());
  // Digits and function keys keep working while the keyboard is shown: 2 sets 1/8 and F3 takes the
  // eraser.
  Key(Qt::Key_2);
  EXPECT_EQ(work().piano_cells(), 8);
  Key(Qt::Key_F3);
  EXPECT_EQ(NotesTool(), MenuEditObj::CONTROL_ERASER);
  control_.set_key_board_show(false);
  // The letters work again as soon as the keyboard is hidden.
  Key(Qt::Key_T);
  EXPECT_TRUE(work().is_triplets());
}

TEST_F(PianoToolBarTest, TheRapSwitchFollowsThePatternsRapType) {
  Open(track_, pattern_);
  EXPECT_TRUE(form().tool_rap_type_container->isHidden());
  Open(rap_track_, rap_pattern_);
  EXPECT_FALSE(form().tool_rap_type_container->isHidden());
  // The fixture's rap pattern has type 3, which is the free style's button.
  EXPECT_TRUE(form().tool_rap_freedom->isChecked());
}

TEST_F(PianoToolBarTest, ARapStyleMarksThePatternAndTheWorkButAddsNoStep) {
  Open(rap_track_, rap_pattern_);
  // Cleared after Open, so the mark checked below comes from the click alone.
  rap_pattern_->set_dirty(false);
  const int before = index();
  ASSERT_FALSE(unsaved());
  QTest::mouseClick(form().tool_rap_beat, Qt::LeftButton);
  // The click replaces the fixture's type 3 with 1.
  EXPECT_EQ(rap_pattern_->rap_type(), 1);
  EXPECT_TRUE(rap_pattern_->dirty());
  EXPECT_EQ(index(), before);
  EXPECT_TRUE(unsaved());
}

TEST_F(PianoToolBarTest, SoloAndMaximiseAskTheirBuses) {
  QSignalSpy solo(TrackModuleService::instance(), &TrackModuleService::SnPianoSoloChanged);
  QSignalSpy max(CreateModuleService::instance(), &CreateModuleService::SnMaxPianoArea);
  // Without a track there is nothing to play solo, so the button is disabled until one is open.
  Open(nullptr, nullptr);
  EXPECT_FALSE(form().solo_btn_->isEnabled());
  Open(track_, pattern_);
  ASSERT_TRUE(form().solo_btn_->isEnabled());
  form().solo_btn_->click();
  ASSERT_EQ(solo.count(), 1);
  // The click only sends a request. The test then does the receiver's part: it sets the flag on
  // the track and tells the page, which checks the button.
  track_->set_solo(true);
  page_->TrackSoloChanged(track_);
  EXPECT_TRUE(form().solo_btn_->isChecked());
  form().expend_btn_->click();
  EXPECT_EQ(max.count(), 1);
}

}  // namespace

}  // namespace cantiva::test
