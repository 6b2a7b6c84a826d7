/*
 * Runs the tool buttons, which work on either notes or the pitch line, and the two rap type
 * buttons. kToolButtons ties each button to its tool, tip, key and modes. Clicks and keys both end
 * in OnToolClicked, which stores the tool for the current mode in MenuEditObj and emits
 * SnPianoToolChanged. RefreshTools answers that signal and sets the buttons from the stored tool,
 * so the buttons themselves are not the record of the choice.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "view/actions/action_binding.h"
#include "view/common/tooltip/cv_tool_tiper.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_edits.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/tool_bar/piano_tool_bar.h"
#include "view/piano/tool_bar/piano_tool_bar_form.h"

namespace cantiva {

namespace {

// The pen's second image set, for the pitch line.
constexpr char kSecondSetProperty[] = "second_set";
// These ids in rap_group_ go to SetRapType as they are, so they must stay the values it expects
// and cannot be renumbered freely.
constexpr int kRapRhythm = 1;
constexpr int kRapFree = 3;

// One row of the tool table. The button is a pointer to a member of the form, so the table can be
// constant and is resolved with form_->*entry.button. A tool may serve both modes, as the pen and
// the eraser do.
struct ToolButton {
  QPushButton* PianoToolBarForm::*button;
  MenuEditObj::Control_Type tool;
  const char* tip;
  ActionId action;
  bool in_notes;
  bool in_pitch;
};

// In order of their keys F1 to F7.
const ToolButton kToolButtons[] = {
    {&PianoToolBarForm::tool_mouse, MenuEditObj::CONTROL_SELECT, "选中", ActionId::kToolSelect,
     true, false},
    {&PianoToolBarForm::tool_pen, MenuEditObj::CONTROL_PEN, "画笔", ActionId::kToolPen, true, true},
    {&PianoToolBarForm::tool_eraser, MenuEditObj::CONTROL_ERASER, "橡皮", ActionId::kToolEraser,
     true, true},
    {&PianoToolBarForm::tool_cut, MenuEditObj::CONTROL_CUT, "分割", ActionId::kToolCut, true,
     false},
    {&PianoToolBarForm::tool_anchor, MenuEditObj::CONTROL_ANCHOR_POINT, "锚点",
     ActionId::kToolAnchor, false, true},
    {&PianoToolBarForm::tool_vibrato, MenuEditObj::CONTROL_VIBRATO, "颤音", ActionId::kToolVibrato,
     false, true},
    {&PianoToolBarForm::tool_brush, MenuEditObj::CONTROL_FIXED_BRUSH, "固定画笔",
     ActionId::kToolBrush, false, true},
};

}  // namespace

void PianoToolBar::InitTools() {
  AudioControl* control = AudioControl::instance();
  connect(control, &AudioControl::MidiRecordStatus, this,
          [this](AudioControl::MidiRecordType type) { LeaveEditModesForRecording(type); });
  form_->sine_wave_check->hide();
  const bool follow = ModelProvider::instance()->LocalReqGetBoolData(
      settings::kGroupPreferences, settings::kPreferencesOverlyVibrato,
      settings::kPreferencesOverlyVibratoDefault);
  // Set before toggled is connected, so loading the preference does not write it back; state_
  // therefore has to be told separately.
  form_->sine_wave_check->setChecked(follow);
  state_->set_overly_vibrato(follow);
  connect(form_->sine_wave_check, &QCheckBox::toggled, this, [this](bool on) {
    state_->set_overly_vibrato(on);
    ModelProvider::instance()->LocalReqPutData(settings::kGroupPreferences,
                                               settings::kPreferencesOverlyVibrato, on);
  });
  for (const ToolButton& entry : kToolButtons) {
    QPushButton* button = form_->*entry.button;
    new CvToolTiper(button, CvToolTip::kDark, tr(entry.tip), Action(entry.action).ListKeyText());
    QShortcut* shortcut = BindShortcut(entry.action, this);
    // click() also works on a hidden button, so the key of a tool from the other mode arrives in
    // OnToolClicked too and is turned down there.
    connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    connect(button, &QPushButton::clicked, this,
            [this, tool = entry.tool] { OnToolClicked(tool); });
  }
  // The pen is the starting tool and belongs to both modes, so the click is accepted in either. It
  // needs the connections made above, and as RefreshTools is not yet listening, it is called once
  // by hand below.
  form_->tool_pen->click();
  connect(state_, &PianoState::SnPianoToolChanged, this, &PianoToolBar::RefreshTools);
  RefreshTools();
}

void PianoToolBar::OnToolClicked(MenuEditObj::Control_Type tool) {
  const bool pitch = state_->is_draw_pitch();
  for (const ToolButton& entry : kToolButtons) {
    if (entry.tool != tool) continue;
    // With the cut tool in pitch mode, in_pitch is false: the stored tool stays as it was and the
    // refresh below unchecks the cut button.
    if (!(pitch ? entry.in_pitch : entry.in_notes)) break;
    MenuEditObj::instance()->SetControlType(
        pitch ? MenuEditObj::TYPE_PITCH : MenuEditObj::TYPE_NOTES, tool);
    // RefreshTools runs through this signal, so it is not called here.
    emit state_->SnPianoToolChanged();
    return;
  }
  // A tool of the other mode: its button's own check is taken back.
  RefreshTools();
}

void PianoToolBar::RefreshTools() {
  const bool pitch = form_->pitch_btn_->isChecked();
  form_->sine_wave_check->hide();
  form_->tool_pen->setProperty(kSecondSetProperty, pitch);
  // The style has to be applied again for the changed property to switch the pen's images.
  form_->tool_pen->style()->unpolish(form_->tool_pen);
  form_->tool_pen->style()->polish(form_->tool_pen);
  const MenuEditObj::Control_Type current = MenuEditObj::instance()->GetControlType(
      pitch ? MenuEditObj::TYPE_PITCH : MenuEditObj::TYPE_NOTES);
  for (const ToolButton& entry : kToolButtons) {
    QPushButton* button = form_->*entry.button;
    const bool shown = pitch ? entry.in_pitch : entry.in_notes;
    button->setVisible(shown);
    // In notes mode with CONTROL_SELECT stored, the mouse, pen, eraser and cut buttons show and
    // only the mouse is checked. setChecked emits no clicked, so this does not lead back to
    // OnToolClicked.
    button->setChecked(shown && entry.tool == current);
  }
  // The check box was hidden at the top and comes back only for the vibrato tool on the pitch
  // line.
  if (pitch && current == MenuEditObj::CONTROL_VIBRATO) form_->sine_wave_check->show();
  if (state_->widget()) state_->widget()->viewport()->update();
}

void PianoToolBar::InitRapType() {
  new CvToolTiper(form_->tool_rap_beat, CvToolTip::kDark, tr("根据音符的节奏进行演唱"), QString());
  new CvToolTiper(form_->tool_rap_freedom, CvToolTip::kDark, tr("根据音符的节奏和音高进行演唱"),
                  QString());
  form_->tool_rap_type_container->hide();
  rap_group_ = new QButtonGroup(this);
  rap_group_->setExclusive(true);
  rap_group_->addButton(form_->tool_rap_beat, kRapRhythm);
  rap_group_->addButton(form_->tool_rap_freedom, kRapFree);
  connect(rap_group_, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* button) {
    if (!state_->pattern()) return;
    // The group turns the button into its rap type: tool_rap_freedom gives 3. The pattern is
    // changed before AudioControl is told.
    edits().SetRapType(state_->pattern(), rap_group_->id(button));
    AudioControl::instance()->RapTypeChanged();
  });
}

}  // namespace cantiva
