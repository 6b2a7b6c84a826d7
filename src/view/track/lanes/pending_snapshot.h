#pragma once

#include <QUndoCommand>
#include <functional>
#include <memory>

namespace cantiva {

class Work;

// A lane's one pending snapshot command of one kind: it records the song's list before a
// change and, once the change is made, records it again and hands the command to the undo
// bus, whose stack owns it and runs it (applying the list again through the edit session).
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
        [](QUndoCommand* command) { static_cast<Command*>(command)->RecordData(false); });
  }

  // One undo step around |change| to the open song. A change that returns false (or no open
  // song) pushes nothing; the song must then be as it was.
  bool Apply(const std::function<bool(Work& work)>& change);

 private:
  // Drops what was pending and records the list as it stands.
  void CreateCmd();
  // Records the list again and pushes; nothing without a pending command.
  void ExecuteCmd();

  using Create = std::function<std::unique_ptr<QUndoCommand>()>;
  using RecordAfter = std::function<void(QUndoCommand*)>;
  PendingSnapshot(Create create, RecordAfter record_after);

  Create create_;
  RecordAfter record_after_;
  std::unique_ptr<QUndoCommand> command_;
};

}  // namespace cantiva
