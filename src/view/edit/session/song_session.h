#pragma once

#include <QObject>
#include <QUndoStack>
#include <memory>

namespace cantiva {

class SongEdits;
class Work;

// The open song as the editors see it: the current work of the works service, its one undo
// stack, the named write operations (edits()) through which every change of it goes, and the
// mark that it holds changes not yet saved.
//
// The mark is set by every write through edits() and whenever the stack's index becomes
// non-zero; only MarkSaved() clears it (a plain save, or a work newly opened), so undoing back
// to index 0 leaves it set.
//
// User-interface thread only.
class SongSession : public QObject {
  Q_OBJECT

 public:
  static SongSession* instance();

  SongSession();
  ~SongSession() override;

  // The work open in the editor, or null.
  std::shared_ptr<Work> work() const;
  QUndoStack* stack() const { return stack_; }
  SongEdits& edits() const { return *edits_; }

  bool unsaved() const { return unsaved_; }
  void MarkUnsaved() { unsaved_ = true; }
  void MarkSaved() { unsaved_ = false; }

 private:
  QUndoStack* stack_;
  SongEdits* edits_;
  bool unsaved_ = false;
};

}  // namespace cantiva
