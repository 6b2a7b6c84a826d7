// The edit operations of the piano-roll controller: a thin front over the roll's
// collaborators (commit and curve shift, quantize, breath, keys, menu, lyric dialog).

#include <QCursor>
#include <QDebug>
#include <QUndoCommand>
#include <optional>

#include "view/common/log/shell_log.h"
#include "view/common/menu/cv_menu.h"
#include "view/piano/roll/edit_word_manager.h"
#include "view/piano/roll/lyric_dialog.h"
#include "view/piano/roll/note_breath.h"
#include "view/piano/roll/note_curve_shift.h"
#include "view/piano/roll/note_menu.h"
#include "view/piano/roll/note_move_op.h"
#include "view/piano/roll/note_quantize.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/roll_shortcuts.h"
#include "view/piano/roll/sing_note_item.h"
#include "view/undo/clipboard/cv_clip_board.h"
#include "view/undo/command/note_geometry_cmd.h"
#include "view/undo/command/push_composite.h"

namespace cantiva {

namespace {

// Where a move took the selected notes.
struct MovedSpan {
  // The span runs from the start of the first moved note to the end of the last, in pattern ticks,
  // before and after the move. The pitch change is in semitones.
  int old_start;
  int old_end;
  int new_start;
  int new_end;
  int pitch_delta;

  // A resize that keeps one end carries no curves.
  bool CarriesCurves() const {
    // Moving 480..960 to 600..1080 carries the curves, and so does a pitch change of 2 in place.
    // Stretching to 480..1200 keeps the start and does not.
    return pitch_delta != 0 || (new_start != old_start && new_end != old_end);
  }
};

}  // namespace

// Run by BindScene once the view, axes and scene are known. The clipboard function registered here
// captures this controller, and the destructor takes it back.
void PianoState::InitPianoOperate() {
  move_op_ = std::make_unique<NoteMoveOp>(this);
  // The view owns its keys.
  if (widget_) new RollShortcuts(this, widget_.data());
  CvClipBoard* clip = CvClipBoard::instance();
  // Answers true only with a note selected and pitch drawing off, so note operations do not apply
  // while the pitch line is edited.
  clip->RegisterTNoteFunc([this] { return HasSelectedNoteItem() && !draw_pitch_; });
  connect(scene_.data(), &QGraphicsScene::selectionChanged, this, [this, clip] {
    if (widget_) widget_->viewport()->update();
    emit clip->RefreshOperateCanUse();
  });
}

// Measures the selection's move from its previews, lets every item add its commands to one parent,
// then adds the curve shift to the same parent. Notes and curves are thus undone together.
void PianoState::CommitNotePreviews(bool carry_curves, bool label, QUndoCommand* parent,
                                    bool push) {
  const bool own = parent == nullptr;
  if (own) parent = new QUndoCommand;
  std::optional<MovedSpan> span;
  if (carry_curves) {
    QList<SingNoteItem*> moved = OrderSelectedNoteItems();
    moved.removeIf([](const SingNoteItem* item) { return !item->is_preview(); });
    if (moved.isEmpty()) {
      // Nothing moved, so nothing is pushed. The parent is deleted if it was made here or handed
      // over for pushing; otherwise it stays with the caller.
      if (own || push) delete parent;
      return;
    }
    const SingNoteItem* first = moved.front();
    const SingNoteItem* last = moved.back();
    // A first note at 480 previewed at 600 and a last one of 720 + 240 whose preview ends at 1080
    // give 480..960 to 600..1080. The pitch change is taken from the first note and applies to the
    // whole span.
    span = MovedSpan{first->note()->pos(), last->note()->pos() + last->note()->dur(),
                     first->preview_pos(), last->view_end(),
                     first->preview_pitch() - first->note()->pitch()};
  }
  NoteGeometryCmd* geometry = nullptr;
  // Unselected items are visited too. All receive the same |geometry| pointer by address, so what
  // one item stores in it reaches the next.
  for (SingNoteItem* item : std::as_const(note_items_))
    item->CommitPreview(label, parent, &geometry);
  if (span && span->CarriesCurves()) {
    CommitMoveParams(span->old_start, span->old_end, span->new_start, span->new_end,
                     span->pitch_delta, parent);
  }
  if (push) {
    PushComposite(parent);
  } else if (own) {
    // Made here but not to be pushed: no one else holds the parent, so it goes together with its
    // children.
    delete parent;
  }
}

void PianoState::CommitMoveParams(int old_start, int old_end, int new_start, int new_end,
                                  int pitch_delta, QUndoCommand* parent) const {
  qInfo().noquote().nospace() << CV_LOG_PREFIX("LOG_CAT_CREATE")
                              << "notes moved with their curves: " << old_start << ".." << old_end
                              << " to " << new_start << ".." << new_end << ", pitch "
                              << pitch_delta;
  AppendCurveShift(pattern_, {{old_start, old_end, new_start, new_end}}, pitch_delta, parent);
}

void PianoState::CommitMoveParams(const QList<CurveMove>& moves, int pitch_delta,
                                  QUndoCommand* parent) const {
  // The log line below reads the first and last move, which an empty list does not have.
  if (moves.isEmpty()) return;
  // One line for the step, however many notes moved in it.
  qInfo().noquote().nospace() << CV_LOG_PREFIX("LOG_CAT_CREATE")
                              << "notes moved with their curves: " << moves.size()
                              << " stretches from " << moves.front().old_start << ".."
                              << moves.back().old_end << ", pitch " << pitch_delta;
  AppendCurveShift(pattern_, moves, pitch_delta, parent);
}

void PianoState::QuanTizeSelectedNotes() { QuantizeSelectedNotes(*this); }

void PianoState::AddOrDeleteSp(SingNoteItem* item) { AddOrDeleteBreath(*this, item); }

void PianoState::ShowPianoMenu(SingNoteItem* item) {
  if (item == nullptr || !HasPattern()) return;
  MakeNoteMenu(this, item)->popup(QCursor::pos());
}

void PianoState::ShowEditLyricDialog(const QString& title, int first) {
  OpenLyricDialog(this, title, first);
}

void PianoState::SelectNoteItemMove(int dx, int dp, bool snap) {
  if (EditWordManager::instance()->isEditMode()) return;
  // The move only sets previews, which the commit below turns into one pushed step with its
  // curves. If no selected item is left in preview, the commit pushes nothing.
  move_op_->ExecuteMove(dx, dp, snap, nullptr);
  CommitNotePreviews(true, true, nullptr, true);
}

}  // namespace cantiva
