/*
 * Writes the stored curves of either side of an edit into one span of a singing pattern, through
 * the song only, with no repaint of its own.
 */
#include "view/undo/command/params/segment_command.h"

#include <QCoreApplication>

#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"

namespace cantiva {

SegmentCommand::SegmentCommand(std::shared_ptr<const SingPattern> pattern,
                               std::shared_ptr<CurveContainer> before,
                               std::shared_ptr<CurveContainer> after, int start,
                               QUndoCommand* parent)
    : CvUndoCmd(parent, /*need_shut_down_ai=*/true, /*need_shut_down_play=*/false),
      pattern_(std::move(pattern)),
      before_(std::move(before)),
      after_(std::move(after)),
      start_(start) {
  // Translated once, at construction, so the history entry keeps this wording if the language
  // changes later.
  setText(QCoreApplication::translate("SegmentCommand", "编辑曲线"));
}

void SegmentCommand::undo() { Write(before_); }

void SegmentCommand::redo() { Write(after_); }

void SegmentCommand::Write(const std::shared_ptr<CurveContainer>& curves) const {
  if (!pattern_ || !curves) return;
  // The same start serves both containers, so each must describe the pattern's curves from that
  // tick on.
  SongSession::instance()->edits().SetCurves(pattern_, curves, start_);
}

}  // namespace cantiva
