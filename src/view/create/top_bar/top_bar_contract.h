#pragma once

#include "view/common/contract/base_presenter_interface.h"
#include "view/common/contract/base_view_interface.h"

namespace cantiva {

// The editor's top tool bar and its presenter. The presenter turns the transport's signals
// and the rendering pipeline's answers into these view operations.
struct TopBarContract {
  class ViewInterface : public BaseViewInterface {
   public:
    // The playhead as time and as bar and beat, then the key, time signature and tempo.
    virtual void RefreshTime() = 0;
    // Which fields may be edited while the transport plays; the loop button.
    virtual void RefreshPlayState() = 0;
    virtual void RefreshBpm() = 0;
    virtual void RefreshBeat() = 0;
    virtual void RefreshTone() = 0;
    // The rendering pipeline has handled the play request: start the engine or wait.
    virtual void CheckStartPlay() = 0;
    // A fragment arrived or the playhead moved: run or hold the engine.
    virtual void CheckCanPlay() = 0;
    virtual void ForcePlay() = 0;
    virtual void ForcePause() = 0;
    // The plug-in link changed; true when its host started or stopped playing.
    virtual void VSTStateChanged(bool play_state_changed) = 0;
  };

  class PresenterInterface : public BasePresenterInterface {
   public:
    using BasePresenterInterface::BasePresenterInterface;
  };
};

}  // namespace cantiva
