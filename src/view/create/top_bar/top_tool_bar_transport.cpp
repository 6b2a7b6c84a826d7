// The transport group of the top tool bar: play, pause and stop, the playback gate, loop and
// metronome, the plug-in host's state and MIDI recording.
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimeEdit>

#include "models/work/user_work_center.h"
#include "view/actions/action_binding.h"
#include "view/create/top_bar/top_tool_bar.h"
#include "view/edit/audio/audio_control.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

// MIDI Machine Control commands the transport answers.
enum MachineControl : int {
  kMmcStop = 1,
  kMmcPlay = 2,
  kMmcRecordStrobe = 6,
  kMmcRecordExit = 7,
  kMmcPause = 9,
};

AudioControl* Control() { return AudioControl::instance(); }

}  // namespace

void TopToolBar::on_play_or_pause_btn__clicked(bool checked) { ChangePlayStatus(checked); }

// Takes the wanted state instead of toggling. Starting only places the playhead and asks to play;
// the engine itself is started by CheckStartPlay or CheckCanPlay.
void TopToolBar::ChangePlayStatus(bool play) {
  ClearInputWidgetFocus();
  AudioControl* control = Control();
  if (play) {
    const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
    // When the song has this flag set, playing begins again at the last start; otherwise, or
    // without a song, it goes on from the playhead.
    const bool from_last_start = work && work->is_last_play();
    control->Seek(from_last_start ? control->last_play_time() : control->cur_play_time(), false);
    // Only asks for singing: the gate starts the engine once the fragments are there.
    control->TryPlay();
    return;
  }
  // A pause may come while playback is still waiting for fragments, so the waiting status raised
  // by the gate is withdrawn here too.
  emit control->SetRenderStatus(false);
  control->Pause();
  control->set_play(false);
}

void TopToolBar::on_stop_btn__clicked() {
  ClearInputWidgetFocus();
  if (!Control()->is_playing()) return;
  // Going through the button unchecks it and runs the pause path in one go. click() is
  // synchronous, so Stop() comes after the pause.
  form_.play_or_pause_btn_->click();
  Control()->Stop();
}

void TopToolBar::on_loop_btn__clicked(bool checked) {
  ClearInputWidgetFocus();
  Control()->SetLoopOpen(checked);
}

void TopToolBar::on_metronome_btn_clicked(bool checked) {
  ClearInputWidgetFocus();
  if (checked) {
    Control()->StartMetronome();
  } else {
    Control()->StopMetronome();
  }
}

// A click toggles, so the test is what makes this go one way: without it a second call would
// pause. On a disabled button click() does nothing.
void TopToolBar::ForcePlay() {
  if (!Control()->is_playing()) form_.play_or_pause_btn_->click();
}

void TopToolBar::ForcePause() {
  if (Control()->is_playing()) form_.play_or_pause_btn_->click();
}

// First decision after a request to play: start at once if the fragments are there, otherwise show
// the waiting status and leave the start to CheckCanPlay. MIDI input bypasses the gate.
void TopToolBar::CheckStartPlay() {
  AudioControl* control = Control();
  if (control->IsMidiInput() || !control->is_playing()) return;
  if (control->CanPlay()) {
    control->Play();
  } else {
    emit control->SetRenderStatus(true);
  }
}

// Keeps the engine in step with the fragments while the user wants playback. If it runs into a
// part that is not ready, ready is false and running true, so it pauses and shows waiting; once
// ready turns true with the engine idle, it plays again. When both agree, nothing changes.
void TopToolBar::CheckCanPlay() {
  AudioControl* control = Control();
  if (control->IsMidiInput() || !control->is_playing()) return;
  const bool ready = control->CanPlay();
  const bool running = control->IsSdkPlayIng();
  if (ready && !running) {
    control->Play();
    emit control->SetRenderStatus(false);
  } else if (!ready && running) {
    control->Pause();
    emit control->SetRenderStatus(true);
  }
}

void TopToolBar::RefreshPlayState() {
  const bool stopped = !Control()->is_playing();
  form_.time_control_->setEnabled(stopped);
  form_.beat_control->setEnabled(stopped);
  form_.bpm_edit->setEnabled(stopped);
  if (const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork()) {
    // setChecked does not emit clicked, so showing the song's flag does not run the loop handler.
    form_.loop_btn_->setChecked(work->is_loop_open());
  }
}

// With a host connected, loop and recording are switched off, and play and stop work only while
// the host is not playing. When the connection ends, all four buttons come back.
void TopToolBar::VSTStateChanged(bool play_state_changed) {
  AudioControl* control = Control();
  if (!control->vst_is_connect()) {
    for (QPushButton* button :
         {form_.play_or_pause_btn_, form_.stop_btn_, form_.record_midi_btn_, form_.loop_btn_}) {
      button->setEnabled(true);
    }
    return;
  }
  control->SetLoopOpen(false);
  form_.record_midi_btn_->setEnabled(false);
  form_.loop_btn_->setEnabled(false);
  const bool host_playing = control->vst_is_playing();
  form_.play_or_pause_btn_->setEnabled(!host_playing);
  form_.stop_btn_->setEnabled(!host_playing);
  // Called directly because the play button has just been disabled if the host is playing, and
  // click() on it would have no effect.
  if (play_state_changed) ChangePlayStatus(host_playing);
}

void TopToolBar::InitMidiRecord() {
  connect(BindShortcut(ActionId::kRecordMidi, this), &QShortcut::activated, this, [this] {
    // The button blinks during the count-in, so its look may not tell whether recording is on. It
    // is set to the real state first, and the click then flips it the right way.
    form_.record_midi_btn_->setChecked(Control()->IsMidiInput());
    form_.record_midi_btn_->click();
  });
  connect(form_.record_midi_btn_, &QPushButton::clicked, this, &TopToolBar::OnRecordClicked);
  connect(Control(), &AudioControl::MidiRecordStatus, this,
          [this](AudioControl::MidiRecordType status) { OnRecordStatus(status); });
  connect(Control(), &AudioControl::MidiControl, this, &TopToolBar::OnMachineControl);
}

void TopToolBar::OnRecordClicked() {
  AudioControl* control = Control();
  if (control->IsMidiInput() || control->CanStartMidiRecord()) {
    control->StartMidiInput();
    // The same call is made to begin and to end recording; input being off afterwards means it has
    // ended, so playback is paused with it.
    if (!control->IsMidiInput()) ForcePause();
    return;
  }
  showTips(QStringLiteral("未选择有效录制轨道"), ToastMsg::TOAST_INFO);
  // The click has already checked the button, so a refusal has to uncheck it.
  form_.record_midi_btn_->setChecked(false);
}

void TopToolBar::OnRecordStatus(int status) {
  switch (status) {
    case AudioControl::MidiRecordPrepare:
      ForcePlay();
      break;
    case AudioControl::MidiRecordTick:
      // Flipping on each tick makes the button blink. Start and stop then set a definite state,
      // whichever one the last tick left.
      form_.record_midi_btn_->setChecked(!form_.record_midi_btn_->isChecked());
      break;
    case AudioControl::MidiRecordStart:
      ForcePlay();
      form_.record_midi_btn_->setChecked(true);
      break;
    case AudioControl::MidiRecordStop:
      form_.record_midi_btn_->setChecked(false);
      break;
    default:
      break;
  }
}

// Commands go through the buttons' own paths, so they act like a mouse click. The tests before the
// clicks keep a repeated record strobe from ending the recording it began.
void TopToolBar::OnMachineControl(int command) {
  AudioControl* control = Control();
  switch (command) {
    case kMmcStop:
      form_.stop_btn_->click();
      break;
    case kMmcPlay:
      ForcePlay();
      break;
    case kMmcRecordStrobe:
      if (!control->IsMidiInput()) form_.record_midi_btn_->click();
      break;
    case kMmcRecordExit:
      if (control->IsMidiInput()) form_.record_midi_btn_->click();
      break;
    case kMmcPause:
      ForcePause();
      break;
    default:
      break;
  }
}

}  // namespace cantiva
