#pragma once

#include <QObject>
#include <functional>

class QUndoStack;

namespace cantiva {

// What one move of the history's index asks of the transport.
struct HistoryReaction {
  bool pause = false;
  bool interrupt = false;
};

// Follows one undo stack's index: after every move the commands it passed decide the reaction,
// handed to `react` once per move that asks for any. The commands passed are the ones just applied
// after a push or redo, the ones just undone after an undo; of a composite its first child decides,
// and a command that carries no TransportEffect counts as interrupting but not pausing. A clear
// passes no command (the ones it dropped are gone) and asks for nothing.
//
// User-interface thread only.
class HistoryIndexFollower : public QObject {
  Q_OBJECT

 public:
  using React = std::function<void(const HistoryReaction&)>;

  HistoryIndexFollower(QUndoStack* stack, React react);

 private:
  void Follow(int index);

  QUndoStack* stack_;
  React react_;
  // The index the last reaction ran for; the commands between it and a new index are the
  // ones the move passed.
  int reacted_index_;
};

}  // namespace cantiva
