/*
 * Forwards signals from the works centre and the track module bus to the page's view interface,
 * keeping no data of its own. Nothing is forwarded until InitSn has run, and a second run would
 * connect every handler twice.
 */
#include "view/track/track_presenter.h"

#include "models/module/track_module_service.h"
#include "models/util/model_log.h"
#include "models/work/user_work_center.h"
#include "view/edit/audio/audio_control.h"

namespace cantiva {

// The view is held as a raw pointer and must outlive the presenter; TrackArea ensures this by
// owning the presenter as a member.
TrackPresenter::TrackPresenter(TrackContract::ViewInterface* view, QObject* /*parent*/)
    : view_(view) {}

void TrackPresenter::InitSn() {
  connect(UserWorkCenter::instance(), &UserWorkCenter::SnOpenWorkSuccessByWorkCenter, this, [this] {
    DLOG(INFO) << MODEL_LOG_PREFIX(LOG_CAT_CREATE) << "open works success sync tracks";
    view_->SyncTracksBySwitchWorks();
    // Sent after the page has synced its tracks, so listeners react to the new work's tracks
    // rather than the previous ones.
    emit AudioControl::instance()->StateChanged();
  });
  TrackModuleService* bus = TrackModuleService::instance();
  connect(bus, &TrackModuleService::SnCreateNewSingerTrackByMenu, this,
          [this](bool rap, const QString& singer_id) {
            DLOG(INFO) << MODEL_LOG_PREFIX(LOG_CAT_CREATE)
                       << "create new singer track by click menu";
            // The result is dropped here, so a sender that needs to know whether a track was made
            // has to check the track count itself.
            view_->CreateNewSingerTrack(rap, singer_id);
          });
  connect(bus, &TrackModuleService::SnCreateNewAudioTrackByMenu, this, [this] {
    DLOG(INFO) << MODEL_LOG_PREFIX(LOG_CAT_CREATE) << "create new audio track by click menu";
    view_->CreateNewAudioTrack();
  });
  connect(bus, &TrackModuleService::SnSwitchPatternSelectedByPianoUndoCmd, this,
          [this](const std::shared_ptr<const SingPattern>& pattern) {
            view_->SwitchPatternSelected(pattern);
          });
  connect(bus, &TrackModuleService::SnPianoSoloChanged, this,
          [this](const std::shared_ptr<const Track>& track) { view_->PianoSoloChanged(track); });
}

}  // namespace cantiva
