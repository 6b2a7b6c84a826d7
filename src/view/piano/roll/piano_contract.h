#pragma once

#include <memory>

#include "view/common/contract/base_presenter_interface.h"
#include "view/common/contract/base_view_interface.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"

namespace cantiva {

class Track;

// The piano-roll page and its presenter. The presenter relays the piano bus's requests to
// these view operations.
struct PianoContract {
  class ViewInterface : public BaseViewInterface {
   public:
    virtual void SetScrollBarBottomMargin(int margin) = 0;
    virtual void SwitchPattern(const std::shared_ptr<const SingTrack>& track,
                               const std::shared_ptr<const SingPattern>& pattern) = 0;
    virtual void UpdatePattern(const std::shared_ptr<const SingPattern>& pattern) = 0;
    // The song grew: the roll's scene follows its length.
    virtual void ExpandWorksDurationWhenNeed() = 0;
    // Centres the roll on a song tick and a pitch.
    virtual void JumpPatternViewPort(int tick, double pitch) = 0;
    virtual void TrackSoloChanged(const std::shared_ptr<const Track>& track) = 0;
  };

  class PresenterInterface : public BasePresenterInterface {
   public:
    using BasePresenterInterface::BasePresenterInterface;
  };
};

}  // namespace cantiva
