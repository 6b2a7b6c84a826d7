#pragma once

#include <QUndoCommand>

namespace cantiva {

// Base of every command of the song's undo history. The two flags say what applying or
// reverting the command does to the transport: it makes the running synthesis stale (the
// transport sends an interrupt request), and it must pause playback. They never change.
class CvUndoCmd : public QUndoCommand {
 public:
  CvUndoCmd(QUndoCommand* parent, bool need_shut_down_ai, bool need_shut_down_play)
      : QUndoCommand(parent),
        need_shut_down_ai_(need_shut_down_ai),
        need_shut_down_play_(need_shut_down_play) {}

  bool need_shut_down_ai() const { return need_shut_down_ai_; }
  bool need_shut_down_play() const { return need_shut_down_play_; }

 private:
  const bool need_shut_down_ai_;
  const bool need_shut_down_play_;
};

}  // namespace cantiva
