#pragma once

#include <concepts>
#include <memory>
#include <type_traits>

#include "view/undo/command/cv_undo_cmd.h"
#include "view/undo/command/track_state_interface.h"
#include "works/bean/pattern/pattern.h"
#include "works/bean/track/pattern_track.h"

namespace cantiva {

// Adds a pattern to a track, or removes it from there (SetBeforeExist(true)); each direction
// is the other's inverse and interrupts synthesis. An added pattern takes new identities from
// the track, enters the engine and gets a selected block. The command keeps track and pattern
// alive, so an undone removal brings back the same pattern, notes and curves intact; the block
// is made in the track view in use when it runs.
class PatternChangedCmd : public CvUndoCmd {
 public:
  // A new pattern, which the command holds until it adds it.
  template <class Kind>
  requires(std::derived_from<Kind, Pattern> && !std::is_const_v<Kind>)
      PatternChangedCmd(std::shared_ptr<const Track> track, std::shared_ptr<Kind> pattern,
                        QUndoCommand* parent = nullptr)
      : PatternChangedCmd(std::move(track), std::shared_ptr<const Pattern>(pattern), parent) {
    held_ = std::move(pattern);
  }
  // A pattern of the song, which the command takes back from its track when it removes it.
  PatternChangedCmd(std::shared_ptr<const Track> track, std::shared_ptr<const Pattern> pattern,
                    QUndoCommand* parent = nullptr);

  // True: the pattern is on the track before the change, so redo removes it.
  void SetBeforeExist(bool exists) { before_exist_ = exists; }

  void undo() override;
  void redo() override;

 private:
  void Change(bool add);

  std::shared_ptr<const Track> track_;
  std::shared_ptr<const Pattern> pattern_;
  // The pattern to add: the new one, or the one the last removal took out of the song.
  std::shared_ptr<Pattern> held_;
  bool before_exist_ = false;
};

// Moves a pattern of the song from one track to another, the same pattern with its notes and
// curves; the undo moves it back. Each direction takes it out of one track and adds it to the
// other, as a removal and an addition would.
class PatternMoveCmd : public CvUndoCmd {
 public:
  PatternMoveCmd(std::shared_ptr<const Track> from, std::shared_ptr<const Track> to,
                 std::shared_ptr<const Pattern> pattern, QUndoCommand* parent = nullptr);

  void undo() override;
  void redo() override;

 private:
  std::shared_ptr<const Track> from_;
  std::shared_ptr<const Track> to_;
  std::shared_ptr<const Pattern> pattern_;
};

}  // namespace cantiva
