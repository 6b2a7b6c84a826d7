/*
 * Carries out clipboard commands on the selected notes of the piano roll. Copying and deleting
 * each read the selection afresh from the state, so a cut has to copy before it deletes. Paste and
 * split leave the work to the clipboard and pass its result on for reporting, while clone hands it
 * the copy and paste steps as callbacks.
 */
#include "view/piano/roll/roll_clip_operations.h"

#include <QCoreApplication>
#include <QUndoCommand>

#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/sing_note_item.h"
#include "view/undo/command/note_changed_cmd.h"
#include "view/undo/command/push_composite.h"

namespace cantiva {

namespace {

void CopySelection(PianoState* state) {
  QList<std::shared_ptr<const Note>> notes;
  for (const SingNoteItem* item : state->OrderSelectedNoteItems()) notes.append(item->note());
  // An empty selection leaves the earlier clipboard contents in place.
  if (!notes.isEmpty()) CvClipBoard::instance()->SetNote(notes, state);
}

void DeleteSelection(PianoState* state) {
  auto* composite = new QUndoCommand(QCoreApplication::translate("PianoState", "删除音符"));
  QList<std::shared_ptr<const Note>> notes;
  for (const SingNoteItem* item : state->OrderSelectedNoteItems()) notes.append(item->note());
  if (!notes.isEmpty()) {
    // Passing the composite as parent makes it own the removal, and undo and redo it as part of
    // one step. With nothing selected, the composite goes on without a child.
    auto* removal = new NoteChangedCmd(state, notes, composite);
    removal->SetBeforeExist(true);
  }
  PushComposite(composite);
}

}  // namespace

void RunClipOperation(PianoState* state, CvClipBoard::FocusType focus,
                      CvClipBoard::OperateType operate) {
  if (focus != CvClipBoard::kFocusPiano) return;
  CvClipBoard* clip = CvClipBoard::instance();
  switch (operate) {
    case CvClipBoard::kCut:
      CopySelection(state);
      DeleteSelection(state);
      break;
    case CvClipBoard::kCopy:
      CopySelection(state);
      break;
    case CvClipBoard::kPaste:
      CvClipBoard::ReportResult(focus, operate, clip->PasteNote(state, false));
      break;
    case CvClipBoard::kClone:
      // The clone's paste passes true where a plain paste passes false.
      clip->CloneAndReport(
          focus, [state] { CopySelection(state); },
          [state, clip] { return clip->PasteNote(state, true); });
      break;
    case CvClipBoard::kDelete:
      DeleteSelection(state);
      break;
    case CvClipBoard::kSplit:
      CvClipBoard::ReportResult(focus, operate, clip->SplitNote(state));
      break;
    case CvClipBoard::kSelectAll:
      state->SelectAllNoteItems();
      break;
    case CvClipBoard::kDeSelect:
      if (state->scene()) state->scene()->clearSelection();
      break;
  }
}

}  // namespace cantiva
