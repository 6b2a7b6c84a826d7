/*
 * Connects the transport and the rendering pipeline to the top bar's view operations. Transport
 * signals turn directly into refreshes and playback checks, while pipeline answers pass through
 * HandleResponse, which may first write results into the current song. The presenter keeps no
 * playback state of its own. InitSn should run once, since a second call would double every
 * connection.
 */
#include "view/create/top_bar/top_bar_presenter.h"

#include "models/hub/model_provider.h"
#include "models/work/user_work_center.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/work.h"

namespace cantiva {

TopBarPresenter::TopBarPresenter(TopBarContract::ViewInterface* view, QObject* parent)
    : TopBarContract::PresenterInterface(parent), view_(view) {}

void TopBarPresenter::InitSn() {
  AudioControl* control = AudioControl::instance();
  // The displays follow the playhead first; then the gate is checked again, as the new position
  // may lie over a fragment that is not sung yet.
  connect(control, &AudioControl::PosChanged, this, [this] {
    view_->RefreshTime();
    view_->CheckCanPlay();
  });
  connect(control, &AudioControl::StateChanged, this, [this] {
    view_->RefreshPlayState();
    view_->RefreshTime();
  });
  connect(control, &AudioControl::PlayStateChanged, this, [this] {
    view_->RefreshPlayState();
    view_->RefreshTime();
  });
  connect(ModelProvider::instance(), &ModelProvider::SnRepRenderingByWorkRendering, this,
          &TopBarPresenter::HandleResponse);
  connect(control, &AudioControl::ForcePlay, this, [this] { view_->ForcePlay(); });
  connect(control, &AudioControl::ForcePause, this, [this] { view_->ForcePause(); });
  connect(control, &AudioControl::VSTStatusChanged, this,
          [this](bool play_state_changed) { view_->VSTStateChanged(play_state_changed); });
}

void TopBarPresenter::HandleResponse(const WorkRenderingResponseEvent& event) {
  switch (event.getType()) {
    case WorkRenderingResponseEvent::UnBlocking:
      view_->CheckStartPlay();
      break;
    case WorkRenderingResponseEvent::SingingFragmentDone:
      // The done mark must be set before CheckCanPlay, or the gate would still see this fragment
      // as unsung and keep the engine waiting.
      TakeFragmentResults(event, /*done=*/true);
      view_->CheckCanPlay();
      break;
    case WorkRenderingResponseEvent::ParameterFragmentDone:
      // New note values alone neither mark the fragment as done nor reopen the gate.
      TakeFragmentResults(event, /*done=*/false);
      break;
    case WorkRenderingResponseEvent::FailMessage:
      view_->ForcePause();
      view_->showTips(event.getFailMsg(), ToastMsg::TOAST_ERROR);
      break;
    default:
      break;
  }
}

void TopBarPresenter::TakeFragmentResults(const WorkRenderingResponseEvent& event, bool done) {
  // An answer can arrive after the song was closed or the pattern deleted, so both are looked up
  // afresh and a miss ends the call quietly. The cast also gives null for a pattern of another
  // kind.
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  if (!work) return;
  const auto pattern =
      std::dynamic_pointer_cast<const SingPattern>(work->GetPattern(event.getPatternId()));
  if (!pattern) return;
  SongSession::instance()->edits().TakeServiceNoteValues(pattern);
  // The hash from the event names the fragment, so the pattern's other fragments keep their state.
  if (done) pattern->SetFragmentInfoSuccess(event.getFraHash());
}

}  // namespace cantiva
