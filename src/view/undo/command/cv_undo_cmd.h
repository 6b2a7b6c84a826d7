#pragma once

#include <QUndoCommand>

#include "view/edit/session/transport_effect.h"

namespace cantiva {

// Base of every command of the song's undo history, with what applying or reverting it does to
// the transport.
class CvUndoCmd : public QUndoCommand, public TransportEffect {
 public:
  CvUndoCmd(QUndoCommand* parent, bool need_shut_down_ai, bool need_shut_down_play)
      : QUndoCommand(parent), TransportEffect(need_shut_down_ai, need_shut_down_play) {}
};

}  // namespace cantiva
