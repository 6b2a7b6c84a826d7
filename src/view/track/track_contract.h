#pragma once

#include <memory>

#include "view/common/contract/base_presenter_interface.h"
#include "view/common/contract/base_view_interface.h"

namespace cantiva {

class SingPattern;
class Track;

// The track page and its presenter: the presenter turns the works centre's and the track
// module bus's requests into the page's operations.
struct TrackContract {
  class ViewInterface : public BaseViewInterface {
   public:
    ~ViewInterface() override = default;
    virtual void SyncTracksBySwitchWorks() = 0;
    // False when the track limit refused the track.
    virtual bool CreateNewSingerTrack(bool rap, const QString& singer_id) = 0;
    virtual bool CreateNewAudioTrack() = 0;
    virtual void SwitchPatternSelected(const std::shared_ptr<const SingPattern>& pattern) = 0;
    virtual void PianoSoloChanged(const std::shared_ptr<const Track>& track) = 0;
  };

  class PresenterInterface : public BasePresenterInterface {
   public:
    using BasePresenterInterface::BasePresenterInterface;
  };
};

}  // namespace cantiva
