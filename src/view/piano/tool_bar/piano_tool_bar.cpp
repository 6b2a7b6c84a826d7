/*
 * Wires the piano tool bar's buttons to the roll state, the audio control and the module services.
 * The constructor has the form build the widgets first, since the Init methods connect to them.
 * User actions travel through the buttons' clicked signal, which the letter shortcuts and a
 * starting recording also raise by calling click(). Changes coming from the state are mirrored
 * with setChecked, which emits no clicked and so does not run those handlers again. PatternChanged
 * brings the buttons in line with a newly opened pattern.
 */
#include "view/piano/tool_bar/piano_tool_bar.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include "models/module/create_module_service.h"
#include "models/module/piano_module_service.h"
#include "models/module/track_module_service.h"
#include "models/module/undo_module_service.h"
#include "models/telemetry/sensor_center.h"
#include "view/actions/action_binding.h"
#include "view/common/tooltip/cv_tool_tiper.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/tool_bar/loading_widget.h"
#include "view/piano/tool_bar/piano_tool_bar_form.h"

namespace cantiva {

namespace {

void Tip(QWidget* widget, const QString& main_text, const QString& sub_text = QString()) {
  new CvToolTiper(widget, CvToolTip::kDark, main_text, sub_text);
}

// Asks the service for the synthesis parameters the newly opened mode shows.
void RequestParamsForMode(const QString& mode) {
  SensorCenter::instance()->SendChangeParams(mode);
  AudioControl::instance()->TryGetParams(true);
}

}  // namespace

PianoToolBar::PianoToolBar(PianoState* state, QWidget* parent)
    : QWidget(parent), state_(state), form_(new PianoToolBarForm) {
  form_->Setup(this);
  InitSoloBtn();
  InitMaxBtn();
  InitPitchBtn();
  InitParamsBtn();
  InitAdsorb();
  InitTriplets();
  InitPhoneBtn();
  InitTools();
  InitRapType();
  InitRenderHint();
  InitSingMethod();
  RegisterShortCut();
}

// The label is reached through form_, so the filter has to come off before form_ is deleted. The
// label itself still exists here: it belongs to the bar's widget tree, which Qt destroys after
// this body.
PianoToolBar::~PianoToolBar() {
  form_->adsorb_label->removeEventFilter(this);
  delete form_;
}

SongEdits& PianoToolBar::edits() { return SongSession::instance()->edits(); }

// click() toggles a checkable button and does nothing on a disabled one, so the key acts just as
// the mouse does.
QShortcut* PianoToolBar::ClickShortcut(ActionId action, QPushButton* button) {
  QShortcut* shortcut = BindShortcut(action, this);
  connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
  return shortcut;
}

void PianoToolBar::InitSoloBtn() {
  Tip(form_->solo_btn_, tr("独奏"));
  connect(state_, &PianoState::TrackSoloChanged, this,
          [this](const std::shared_ptr<const Track>& track) {
            // Solo changes of other tracks are ignored, as the button stands for the open track.
            if (track && track == std::static_pointer_cast<const Track>(state_->track())) {
              form_->solo_btn_->setChecked(track->solo());
            }
          });
  connect(form_->solo_btn_, &QPushButton::clicked, this,
          [this] { emit TrackModuleService::instance()->SnPianoSoloChanged(state_->track()); });
}

void PianoToolBar::InitMaxBtn() {
  Tip(form_->expend_btn_, tr("最大化"));
  connect(form_->expend_btn_, &QPushButton::clicked, this,
          [] { emit CreateModuleService::instance()->SnMaxPianoArea(); });
}

void PianoToolBar::InitPitchBtn() {
  Tip(form_->pitch_btn_, tr("音高调节"), QStringLiteral("Q"));
  // Parameters are asked for only when the mode opens, while the tools are refreshed both ways,
  // after state_ has taken the new mode.
  connect(form_->pitch_btn_, &QPushButton::clicked, this, [this](bool checked) {
    state_->set_draw_pitch(checked);
    if (checked) RequestParamsForMode(tr("音高"));
    RefreshTools();
  });
}

void PianoToolBar::InitParamsBtn() {
  Tip(form_->params_btn_, tr("参数调节"), QStringLiteral("E"));
  connect(form_->params_btn_, &QPushButton::clicked, this, [this](bool checked) {
    if (checked) RequestParamsForMode(tr("参数"));
    state_->ShowOrHideParamsArwa(checked);
  });
  connect(state_, &PianoState::SnParamsWidgetChanged, this, [this] {
    if (state_->params_widget_count() == 0) form_->params_btn_->setChecked(false);
  });
  connect(state_, &PianoState::SnOpenParamsArea, form_->params_btn_, &QPushButton::setChecked);
  connect(PianoModuleService::instance(), &PianoModuleService::SnMaterialGuideOp, this,
          [this](bool is_add) {
            // A click toggles, so it is sent only when the button differs from the wanted state;
            // it then opens or closes the area like a user's click.
            if (form_->params_btn_->isChecked() != is_add) form_->params_btn_->click();
          });
}

void PianoToolBar::InitPhoneBtn() {
  Tip(form_->phone_btn_, tr("音素调节"), QStringLiteral("W"));
  connect(form_->phone_btn_, &QPushButton::clicked, this, [this](bool checked) {
    state_->set_draw_phone(checked);
    if (checked) RequestParamsForMode(tr("音素"));
  });
}

void PianoToolBar::InitRenderHint() {
  connect(AudioControl::instance(), &AudioControl::SetRenderStatus, this, [this](bool waiting) {
    if (waiting) {
      form_->render_loading->Show();
    } else {
      form_->render_loading->Hide();
    }
  });
}

void PianoToolBar::InitSingMethod() {
  connect(UndoModuleService::instance(), &UndoModuleService::TrackSingerChanged, this,
          &PianoToolBar::OnTrackSingerChanged);
  RefreshSingMethod();
}

void PianoToolBar::RegisterShortCut() {
  letter_shortcuts_ = {
      ClickShortcut(ActionId::kPitchMode, form_->pitch_btn_),
      ClickShortcut(ActionId::kSnap, form_->adsorb_btn),
      ClickShortcut(ActionId::kPhoneMode, form_->phone_btn_),
      ClickShortcut(ActionId::kParamsMode, form_->params_btn_),
      ClickShortcut(ActionId::kTriplets, form_->triplets_btn),
  };
  // Whatever the status says, one answer from CanEnableShortCut is applied to all five letters.
  connect(AudioControl::instance(), &AudioControl::MidiRecordStatus, this, [this] {
    const bool enabled = AudioControl::instance()->CanEnableShortCut();
    for (QShortcut* shortcut : letter_shortcuts_) shortcut->setEnabled(enabled);
  });
}

void PianoToolBar::LeaveEditModesForRecording(int type) {
  if (type != AudioControl::MidiRecordPrepare && type != AudioControl::MidiRecordStart) return;
  for (QPushButton* button : {form_->pitch_btn_, form_->params_btn_, form_->phone_btn_}) {
    // Only a checked button is clicked, as a click on an unchecked one would switch its mode on.
    // The click runs the handler with checked false, which also turns the mode off in state_;
    // setChecked would change the button alone.
    if (button->isChecked()) button->click();
  }
}

void PianoToolBar::PatternChanged() {
  form_->solo_btn_->setEnabled(state_->HasPattern());
  // Hidden first and shown again only for a rap type other than -1, so a roll without a pattern
  // also ends up without the switch.
  form_->tool_rap_type_container->hide();
  if (state_->HasPattern()) {
    form_->solo_btn_->setChecked(state_->track()->solo());
    const int rap_type = state_->pattern()->rap_type();
    if (rap_type != -1) {
      form_->tool_rap_type_container->show();
      if (QAbstractButton* button = rap_group_->button(rap_type)) button->setChecked(true);
    }
  }
  RefreshSingMethod();
}

}  // namespace cantiva
