/*
 * Ties the widgets of one head to its track. User input becomes undo commands pushed to the
 * session, and the head redraws from the track when the track state signals a change, so the track
 * stays the one source of what is shown. Pan is the exception in that it also writes the track
 * directly while the knob moves. The form has to be built before InitView, which connects the
 * signals and fills in the first values.
 */
#include "view/track/head/singer_head_item.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPushButton>

#include "view/canvas/current_work.h"
#include "view/common/theme/theme.h"
#include "view/common/theme/track_head_theme.h"
#include "view/common/tooltip/cv_tool_tiper.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/track/head/focus_clear_line_edit.h"
#include "view/track/head/pan_set_widget.h"
#include "view/track/head/singer_head_bg.h"
#include "view/track/head/volume_set_widget.h"
#include "view/track/scene/track_state.h"
#include "view/undo/command/track_head_cmds.h"
#include "view/undo/command/track_mixer_cmds.h"
#include "works/bean/work.h"

namespace cantiva {

namespace th = theme::track_head;

namespace {

// The track's pan is divided by this for the knob: a pan of 5 is shown as 0.5.
constexpr double kSongPanScale = 10;

void Push(QUndoCommand* command) { SongSession::instance()->Push(command); }

}  // namespace

SingerHeadItem::SingerHeadItem(const std::shared_ptr<const Track>& track, TrackState* state,
                               QWidget* parent)
    : QWidget(parent), track_(track), state_(state) {
  setObjectName(QStringLiteral("SingerHeadItem"));
  form_.Build(this);
  setAcceptDrops(true);
  InitView();
}

SingerHeadItem::~SingerHeadItem() {
  // The name entry commits when it loses the focus, which the destruction of its parent takes
  // from it: by then this head is half gone, so it hears nothing more.
  disconnect(form_.title_edit, nullptr, this, nullptr);
}

// Not the opposite of IsRapTrack: on an audio track both are false.
bool SingerHeadItem::IsSingerTrack() const {
  const auto sing = sing_track();
  return sing && !sing->is_rap_track();
}

bool SingerHeadItem::IsRapTrack() const {
  const auto sing = sing_track();
  return sing && sing->is_rap_track();
}

bool SingerHeadItem::IsAudioTrack() const {
  return track_->type() == static_cast<int>(TrackType::kAudio);
}

std::shared_ptr<const SingTrack> SingerHeadItem::sing_track() const {
  if (track_->type() != static_cast<int>(TrackType::kSing)) return nullptr;
  // The type check above is what makes this static cast valid, so kSing must only be reported by
  // SingTrack objects.
  return std::static_pointer_cast<const SingTrack>(track_);
}

// Gives -1 when there is no current work.
int SingerHeadItem::TrackIndex() const {
  const auto work = canvas::CurrentWork();
  return work ? work->TrackIndex(track_) : -1;
}

void SingerHeadItem::SetHeadImgType(SingerHeadLabel::DrawType type) {
  form_.item_head_->setType(type);
}

void SingerHeadItem::InitView() {
  new CvToolTiper(form_.reverb_switch, CvToolTip::kDark, QStringLiteral("混响开关"), QString());
  new CvToolTiper(form_.solo_btn, CvToolTip::kDark, QStringLiteral("独奏"), QString());
  new CvToolTiper(form_.mute_btn, CvToolTip::kDark, QStringLiteral("静音"), QString());

  // Solo and mute are refreshed for a change to any track, because a solo elsewhere alters what
  // this head shows. The rest is refreshed only for its own track.
  connect(state_, &TrackStateInterface::SnTrackParamsUpdate, this,
          [this](const std::shared_ptr<const Track>& track) {
            if (track == track_) RefreshParams();
            RefreshSoloMute();
          });
  connect(state_, &TrackStateInterface::SnSelectedTrackIndexChanged, this,
          &SingerHeadItem::RefreshSelectItem);
  connect(state_, &TrackState::SoloChanged, this,
          [this](const std::shared_ptr<const Track>& track) {
            // Acts as a click on the solo button and so runs ClickSolo, which toggles the track's
            // own flag. The false passed along is ignored.
            if (track == track_) emit form_.solo_btn->clicked(false);
          });
  auto* control = AudioControl::instance();
  connect(control, &AudioControl::MidiRecordStatus, this,
          [this](AudioControl::MidiRecordType type) {
            // Other statuses leave the marks as they are. On stop, the mark goes only if
            // midi_record_track() no longer returns this track.
            if (type != AudioControl::MidiRecordStart && type != AudioControl::MidiRecordStop)
              return;
            const bool recording = AudioControl::instance()->midi_record_track() == track_;
            form_.item_bg->set_record_midi(recording);
            form_.item_head_->set_record_midi(recording);
          });
  connect(control, &AudioControl::RmsChanged, this, [this](int track_id, float left, float right) {
    // Every head receives the levels of all tracks and picks out its own by the audio track id,
    // not by its position in the work.
    if (track_id == track_->audio_track_id()) volume_->SetData(left, right);
  });

  form_.item_head_->SetTrack(track_);
  form_.item_bg->set_rap_track(IsRapTrack());
  ResetTrackColor();
  InitTitleEdit();
  InitMuteAndSolo();
  VolumeEdit();
  InitPanEdit();
  InitReverbEdit();
  RefreshSelectItem();
}

void SingerHeadItem::ResetTrackColor() {
  // Muting changes only the strip; the background and the avatar keep the track's own colour.
  const QString strip = track_->mute() ? QString::fromLatin1(th::kMutedStrip) : track_->color();
  form_.item_color_->setStyleSheet(
      theme::StyleSheet(QStringLiteral("track_head_strip"), {{QStringLiteral("colour"), strip}}));
  form_.item_bg->set_track_color(track_->color());
  form_.item_head_->set_track_color(track_->color());
}

void SingerHeadItem::InitTitleEdit() {
  FocusClearLineEdit* edit = form_.title_edit;
  edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  edit->setText(track_->name());
  edit->setMaxLength(th::kNameMaxLength);
  edit->setStyleSheet(theme::StyleSheet(QStringLiteral("track_head_title")));
  edit->show();
  // Connected last, so the text set above cannot reach CommitName.
  connect(edit, &FocusClearLineEdit::CommitValue, this, &SingerHeadItem::CommitName);
}

void SingerHeadItem::CommitName(const QString& name) {
  // Leaving the entry without changing the name adds no undo step.
  if (name == track_->name()) return;
  auto* command = new TrackNameCmd(track_, nullptr);
  command->SetBefore(track_->name());
  command->SetAfter(name);
  Push(command);
}

void SingerHeadItem::InitMuteAndSolo() {
  RefreshSoloMute();
  // clicked is emitted for user clicks but not for setChecked, so RefreshSoloMute can set the
  // boxes without pushing commands.
  connect(form_.solo_btn, &QCheckBox::clicked, this, &SingerHeadItem::ClickSolo);
  connect(form_.mute_btn, &QCheckBox::clicked, this, &SingerHeadItem::ClickMute);
}

void SingerHeadItem::ClickSolo() {
  const bool solo = track_->solo();
  // Solo on a muted track clears its mute.
  PushSoloMute(!solo, solo && track_->mute());
}

void SingerHeadItem::ClickMute() {
  const bool mute = track_->mute();
  // Mute on a soloed track clears its solo.
  PushSoloMute(mute && track_->solo(), !mute);
}

void SingerHeadItem::PushSoloMute(bool solo, bool mute) {
  auto* command = new TrackSoloMuteCmd(track_, nullptr);
  command->SetBefore(track_->solo(), track_->mute());
  command->SetAfter(solo, mute);
  Push(command);
}

// Shows the effective state, which can differ from the track's flags. If track A is soloed, A's
// head shows solo and all others show mute, even though their own mute flags may be off. Without
// any solo, each head shows its own mute flag.
void SingerHeadItem::RefreshSoloMute() {
  bool soloed_elsewhere = false;
  bool any_solo = false;
  if (const auto work = canvas::CurrentWork()) {
    for (int index = 0; index < work->TrackSize(); ++index) {
      if (!work->GetTrackByIndex(index)->solo()) continue;
      any_solo = true;
      soloed_elsewhere = !track_->solo();
      // The first soloed track settles it, since the result depends only on whether this track is
      // soloed as well.
      break;
    }
  }
  if (any_solo) {
    form_.solo_btn->setChecked(!soloed_elsewhere);
    form_.mute_btn->setChecked(soloed_elsewhere);
    return;
  }
  form_.mute_btn->setChecked(track_->mute());
  form_.solo_btn->setChecked(false);
}

// RefreshParams and the level handler use volume_ without a null check, so InitView must always
// come through here.
void SingerHeadItem::VolumeEdit() {
  volume_ = new VolumeSetWidget(state_, track_, form_.volume_edit);
  form_.volume_edit->layout()->addWidget(volume_);
}

void SingerHeadItem::InitPanEdit() {
  form_.pan_set->setCurPan(static_cast<float>(track_->pan() / kSongPanScale));
  connect(form_.pan_set, &PanSetWidget::CommitValue, this, &SingerHeadItem::CommitPan);
}

void SingerHeadItem::CommitPan(bool final, double pan, double before) {
  // Applied on every movement of the knob so that the change takes effect during the drag. Only
  // the final call goes on to make an undo step.
  SongSession::instance()->edits().SetTrackPan(track_, static_cast<float>(pan));
  if (!final || pan == before) return;
  auto* command = new TrackPanCmd(track_, nullptr);
  // The old value has to come from the knob, because the track already holds the dragged one.
  command->SetBefore(static_cast<float>(before));
  command->SetAfter(static_cast<float>(pan));
  Push(command);
}

void SingerHeadItem::RefreshParams() {
  form_.title_edit->setText(track_->name());
  form_.pan_set->setCurPan(static_cast<float>(track_->pan() / kSongPanScale));
  volume_->update();
  ResetTrackColor();
  RefreshReverb();
  // Loads the avatar again, as the track's singer may have been replaced.
  form_.item_head_->SetTrack(track_);
}

void SingerHeadItem::RefreshSelectItem() {
  const bool selected = state_->TrackIsSelected(TrackIndex());
  form_.item_bg->set_selected(selected);
  form_.item_head_->set_selected(selected);
}

}  // namespace cantiva
