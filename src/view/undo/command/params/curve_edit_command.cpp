#include "view/undo/command/params/curve_edit_command.h"

#include <QCoreApplication>
#include <algorithm>

#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/undo/command/params/piano_repaint.h"

namespace cantiva {

CurveEditCommand::CurveEditCommand(std::shared_ptr<const SingPattern> pattern, int start,
                                   CurveType type, QList<float>&& before, QList<float>&& after,
                                   QUndoCommand* parent)
    : CvUndoCmd(parent, /*need_shut_down_ai=*/true, /*need_shut_down_play=*/false),
      pattern_(std::move(pattern)),
      start_(start),
      type_(type),
      before_(std::move(before)),
      after_(std::move(after)) {
  setText(QCoreApplication::translate("CurveEditCommand", "编辑曲线"));
}

void CurveEditCommand::redo() {
  if (!pattern_ || start_ > pattern_->real_dur()) return;
  // A short stroke was already written live by the editor; undo removes it, so redo must write
  // it again however few values it holds.
  const qsizetype inside = std::min<qsizetype>(after_.size(), pattern_->real_dur() - start_);
  if (inside <= 0) return;
  Write(after_.first(inside));
}

void CurveEditCommand::undo() {
  if (!pattern_) return;
  Write(before_);
}

void CurveEditCommand::Write(const QList<float>& values) const {
  SongSession::instance()->edits().SetCurveValues(pattern_, type_, start_, values);
  if (const PianoStateInterface* roll = PianoStateInterface::Current()) RepaintPianoRoll(*roll);
}

}  // namespace cantiva
