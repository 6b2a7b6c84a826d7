#pragma once

#include <QList>
#include <functional>
#include <memory>

#include "view/undo/command/track_state_interface.h"
#include "works/bean/pattern/pattern.h"
#include "works/bean/track/track.h"

namespace cantiva {

// What the track view asks of the editor's clipboard: it stores deep copies of tracks and
// patterns, pastes and splits at the play cursor as one undo step each, keeps its content
// across a clone, follows which edit area has the focus and asks each area whether it holds
// a selection. The clipboard answers its edit operations by calling TrackState::ExecuteOperate.
class TrackClipboard {
 public:
  enum Focus : int { kFocusNone = 0, kFocusTrackHeads = 1, kFocusTrackView = 2 };
  enum Operate : int {
    kCut = 0,
    kCopy = 1,
    kPaste = 2,
    kClone = 3,
    kDelete = 4,
    kSplit = 5,
    kSelectAll = 6,
    kDeSelect = 7,
  };

  virtual ~TrackClipboard() = default;

  virtual void SetTrack(const QList<std::shared_ptr<const Track>>& tracks) = 0;
  virtual void SetPattern(const QList<std::shared_ptr<const Pattern>>& patterns) = 0;
  // Each returns false and changes nothing when it cannot run.
  virtual bool PasteTrack(TrackStateInterface* state) = 0;
  virtual bool PastePattern(TrackStateInterface* state, bool clone) = 0;
  virtual bool SplitPattern(TrackStateInterface* state) = 0;
  virtual void SaveState() = 0;
  virtual void RestoreState() = 0;

  virtual void SetFocus(Focus focus) = 0;
  // An empty predicate unregisters.
  virtual void RegisterTrackFunc(const std::function<bool()>& has_selection) = 0;
  virtual void RegisterPatternFunc(const std::function<bool()>& has_selection) = 0;
  // Re-announces which operations can run now.
  virtual void RefreshOperateCanUse() = 0;
};

}  // namespace cantiva
