#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/undo/command/cv_undo_cmd.h"
#include "works/bean/work.h"

namespace cantiva {

// An edit of one of the song's lists (keys, time signatures, tempos, marks) kept as the whole
// list before and after it. The snapshots hold fresh copies of the entries, so later edits of
// the song's own entries never reach them; undo and redo rebuild the song's list from one
// snapshot through SongEdits, which brings the rest of the song and the engine along.
//
// Protocol for the creators: construct, RecordData(true) before changing the song's list,
// change it, RecordData(false), then push (or let the composite be pushed). Each call of
// RecordData appends to its snapshot, so each side is recorded once.
template <typename Entry>
class SongSnapshotCommand : public CvUndoCmd {
 public:
  using Entries = QList<std::shared_ptr<Entry>>;

  // Copies the open song's list into the before (true) or the after snapshot and sets the
  // history text: the command's word followed by the after values in parentheses, joined by
  // ","; the before snapshot leaves the parentheses empty.
  void RecordData(bool before) {
    const std::shared_ptr<const Work> work = SongSession::instance()->work();
    RecordData(before, work ? work->tempo_map() : TempoMap());
  }
  // The same from |lists|, a draft of the song's lists that the command is to apply.
  void RecordData(bool before, const TempoMap& lists) {
    Entries& snapshot = before ? before_ : after_;
    QStringList values;
    for (const std::shared_ptr<Entry>& entry : Copy(lists)) {
      snapshot.append(entry);
      values.append(Describe(*entry));
    }
    setText(word_ + "(" + (before ? QString() : values.join(",")) + ")");
  }

  void undo() override {
    QUndoCommand::undo();
    Apply(SongSession::instance()->edits(), before_);
  }
  void redo() override {
    QUndoCommand::redo();
    Apply(SongSession::instance()->edits(), after_);
  }

 protected:
  SongSnapshotCommand(QUndoCommand* parent, bool need_shut_down_ai, bool need_shut_down_play,
                      QString word)
      : CvUndoCmd(parent, need_shut_down_ai, need_shut_down_play), word_(std::move(word)) {}

  // Fresh copies of the song's entries, in list order.
  virtual Entries Copy(const TempoMap& lists) const = 0;
  // One entry as the history text lists it.
  virtual QString Describe(const Entry& entry) const = 0;
  virtual void Apply(SongEdits& edits, const Entries& entries) const = 0;

 private:
  QString word_;
  Entries before_;
  Entries after_;
};

}  // namespace cantiva
