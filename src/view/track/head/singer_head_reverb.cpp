/*
 * Connects a sung track's reverb switch, level slider and preset menu to the song. While the
 * slider moves, the level is only previewed through state_; a switch, a committed level or a
 * chosen preset goes through PushReverb, which records the states before and after in one undo
 * command. An audio track hides the controls and connects nothing.
 */
#include <QPushButton>

#include "view/common/menu/picker_menus.h"
#include "view/edit/session/song_session.h"
#include "view/track/head/reverb_set_widget.h"
#include "view/track/head/singer_head_item.h"
#include "view/track/scene/track_state.h"
#include "view/undo/command/track_mixer_cmds.h"
#include "works/bean/constants.h"

namespace cantiva {

namespace {

// The preset menu opens this far below the level slider's top-left corner.
constexpr QPoint kReverbMenuOffset{0, 15};

// A type without an entry gives an empty name.
QString PresetName(int type) { return kReverbPresetNames.value(type); }

}  // namespace

void SingerHeadItem::InitReverbEdit() {
  if (IsAudioTrack()) {
    form_.reverb_edit->hide();
    form_.reverb_menu->hide();
    form_.reverb_switch->hide();
    return;
  }
  RefreshReverb();
  connect(form_.reverb_switch, &QPushButton::clicked, this, &SingerHeadItem::SwitchReverb);
  connect(form_.reverb_edit, &ReverbSetWidget::ValueChange, this, [this](float level) {
    const auto track = sing_track();
    state_->PreviewReverbLevel(track->audio_track_id(), track->reverb_type(), level);
  });
  connect(form_.reverb_edit, &ReverbSetWidget::CommitValue, this,
          &SingerHeadItem::CommitReverbLevel);
  connect(form_.reverb_menu, &QPushButton::clicked, this, &SingerHeadItem::OpenReverbMenu);
}

void SingerHeadItem::RefreshReverb() {
  const auto track = sing_track();
  if (!track) return;
  // setChecked does not emit clicked, so a refresh never pushes a command.
  form_.reverb_switch->setChecked(track->reverb_is_open());
  form_.reverb_edit->SetReverbParams(PresetName(track->reverb_type()), track->reverb_db());
  form_.reverb_edit->SwitchReverb(track->reverb_is_open());
}

void SingerHeadItem::SwitchReverb(bool on) {
  form_.reverb_edit->SwitchReverb(on);
  const auto track = sing_track();
  // clicked arrives after the button has toggled, so the state before is the opposite of on.
  PushReverb(!on, track->reverb_type(), track->reverb_db(), on, track->reverb_type(),
             track->reverb_db());
}

void SingerHeadItem::CommitReverbLevel(float level) {
  const auto track = sing_track();
  // A level released where it started leaves no undo step.
  if (level == track->reverb_db()) return;
  PushReverb(true, track->reverb_type(), track->reverb_db(), true, track->reverb_type(), level);
}

void SingerHeadItem::OpenReverbMenu(bool checked) {
  if (!checked) return;
  auto* menu = new MenuSetReverb(sing_track()->reverb_type(), nullptr);
  connect(menu, &MenuSetReverb::SelectReverbType, this, &SingerHeadItem::ChooseReverbType);
  // With the slider's top-left corner at (200, 300) on screen, the menu opens at (200, 315).
  menu->move(form_.reverb_edit->mapToGlobal(kReverbMenuOffset));
  menu->show();
  // Unchecks the button so that the next click reports checked again and passes the test at the
  // top.
  form_.reverb_menu->setChecked(false);
}

void SingerHeadItem::ChooseReverbType(int type) {
  const auto track = sing_track();
  if (type == track->reverb_type()) return;
  PushReverb(true, track->reverb_type(), track->reverb_db(), true, type, track->reverb_db());
}

void SingerHeadItem::PushReverb(bool on_before, int type_before, float db_before, bool on, int type,
                                float db) {
  auto* command = new TrackReverbCmd(sing_track(), nullptr);
  command->SetBefore(on_before, type_before, db_before);
  command->SetAfter(on, type, db);
  SongSession::instance()->Push(command);
}

}  // namespace cantiva
