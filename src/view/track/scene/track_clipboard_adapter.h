#pragma once

#include "view/track/scene/track_clipboard.h"

namespace cantiva {

class CvClipBoard;
class TrackState;

// The editor's clipboard as the track view sees it: every call goes to the shared clipboard,
// and the clipboard's edit requests come back to the controller it was made for.
class TrackClipboardAdapter : public TrackClipboard {
 public:
  // Neither is owned; the requests stop with the controller.
  TrackClipboardAdapter(CvClipBoard* board, TrackState* state);

  void SetTrack(const QList<std::shared_ptr<const Track>>& tracks) override;
  void SetPattern(const QList<std::shared_ptr<const Pattern>>& patterns) override;
  bool PasteTrack(TrackStateInterface* state) override;
  bool PastePattern(TrackStateInterface* state, bool clone) override;
  bool SplitPattern(TrackStateInterface* state) override;
  void SaveState() override;
  void RestoreState() override;
  void SetFocus(Focus focus) override;
  void RegisterTrackFunc(const std::function<bool()>& has_selection) override;
  void RegisterPatternFunc(const std::function<bool()>& has_selection) override;
  void RefreshOperateCanUse() override;

 private:
  CvClipBoard* board_;
};

}  // namespace cantiva
