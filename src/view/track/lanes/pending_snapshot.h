#pragma once

#include <QUndoCommand>
#include <functional>
#include <memory>

namespace cantiva {

class TempoMap;

// A lane's one pending snapshot command of one kind: it records the song's list before a
// change, makes the change on a draft of the song's lists, records the draft as the list after
// it and hands the command to the undo bus, whose stack owns it and runs it (applying the list
// through the edit session, the song's one write path).
class PendingSnapshot {
 public:
  template <typename Command>
  static PendingSnapshot Of() {
    return PendingSnapshot(
        [] {
          auto command = std::make_unique<Command>();
          command->RecordData(true);
          return std::unique_ptr<QUndoCommand>(std::move(command));
        },
        [](QUndoCommand* command, const TempoMap& lists) {
          static_cast<Command*>(command)->RecordData(false, lists);
        });
  }

  // One undo step around |change| to a draft of the open song's lists. A change that returns
  // false (or no open song) pushes nothing, and the song stays as it was.
  bool Apply(const std::function<bool(TempoMap& lists)>& change);

 private:
  // Drops what was pending and records the list as it stands.
  void CreateCmd();
  // Records |lists| as the list after the change and pushes; nothing without a pending command.
  void ExecuteCmd(const TempoMap& lists);

  using Create = std::function<std::unique_ptr<QUndoCommand>()>;
  using RecordAfter = std::function<void(QUndoCommand*, const TempoMap&)>;
  PendingSnapshot(Create create, RecordAfter record_after);

  Create create_;
  RecordAfter record_after_;
  std::unique_ptr<QUndoCommand> command_;
};

}  // namespace cantiva
