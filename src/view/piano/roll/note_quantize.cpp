#include "view/piano/roll/note_quantize.h"

#include <QCoreApplication>
#include <QUndoCommand>
#include <cstdlib>

#include "models/work/user_work_center.h"
#include "view/canvas/canvas_snapping.h"
#include "view/common/toast/cv_toast.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/roll_ticks.h"
#include "view/piano/roll/sing_note_item.h"
#include "view/undo/command/note_changed_cmd.h"
#include "view/undo/command/push_composite.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

QString Text(const char* text) { return QCoreApplication::translate("PianoState", text); }

// The nearer of the grid line at or before the song tick and the next one.
int NearestGridLine(PianoState& state, const Work& work, int tick) {
  const int before = AdsorbTick(state.scale_x(), tick, true);
  const int after = before + work.GetCellTicks(work.GetBeatByTick(tick));
  return std::abs(tick - after) < std::abs(tick - before) ? after : before;
}

// Puts every selected note off the grid onto its nearest line and commits their places in one
// step; returns where each of them went, for their curves to follow.
QList<CurveMove> MoveSelectionOntoGrid(PianoState& state, const Work& work,
                                       QUndoCommand* composite) {
  const int origin = state.pattern()->real_pos();
  QList<CurveMove> moved;
  for (SingNoteItem* item : state.OrderSelectedNoteItems()) {
    const Note& note = *item->note();
    const int start = note.pos() + origin;
    if (AdsorbTick(state.scale_x(), start, true) == start) continue;
    item->BeginPreview();
    item->set_preview_pos(NearestGridLine(state, work, start) - origin);
    if (item->preview_pos() == note.pos()) continue;
    moved.append({note.pos(), note.pos() + note.dur(), item->preview_pos(), item->view_end()});
  }
  state.CommitNotePreviews(false, false, composite, false);
  return moved;
}

// Shortens every note that the next one overlaps so that it ends where the next begins.
void TrimOverlaps(const QList<SingNoteItem*>& items) {
  for (int i = 1; i < items.size(); ++i) {
    const Note& note = *items[i]->note();
    const Note& previous = *items[i - 1]->note();
    if (note.is_valid() || note.pos() >= previous.pos() + previous.dur()) continue;
    items[i - 1]->BeginPreview();
    items[i - 1]->set_preview_dur(note.pos() - previous.pos());
  }
}

void RemoveShortNotes(PianoState& state, const QList<SingNoteItem*>& items,
                      QUndoCommand* composite) {
  const int origin = state.pattern()->real_pos();
  QList<std::shared_ptr<const Note>> short_notes;
  for (SingNoteItem* item : items) {
    const Note& note = *item->note();
    const int start = origin + note.pos();
    if (roll::SecondsAtTick(start + note.dur()) - roll::SecondsAtTick(start) <
        kShortestNoteSeconds) {
      short_notes.append(item->note());
    }
  }
  if (short_notes.isEmpty()) return;
  auto* removal = new NoteChangedCmd(&state, short_notes, composite);
  removal->SetBeforeExist(true);
}

}  // namespace

void QuantizeSelectedNotes(PianoState& state) {
  AudioControl* control = AudioControl::instance();
  control->Seek(AdsorbTick(state.scale_x(), control->cur_play_tick(), false));
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  if (state.OrderSelectedNoteItems().isEmpty() || work == nullptr || !state.HasPattern()) {
    CvToast::instance()->showTips(ToastMsg::TOAST_INFO, Text("不存在选中音符"));
    return;
  }
  // The song is written several times on the way; it tells of the step once.
  const SongEdits::Gesture step(SongSession::instance()->edits());
  auto* composite = new QUndoCommand(Text("量化音符"));
  const QList<CurveMove> moved = MoveSelectionOntoGrid(state, *work, composite);
  // The song holds the new positions and validity marks before overlaps are judged; the
  // children set absolute values, so applying them again at the push is harmless.
  composite->redo();
  const QList<SingNoteItem*> items = state.OrderNoteItems();
  TrimOverlaps(items);
  state.CommitNotePreviews(false, false, composite, false);
  composite->redo();
  // The curves follow the notes in one command, which only the push needs to apply.
  state.CommitMoveParams(moved, 0, composite);
  RemoveShortNotes(state, items, composite);
  if (PushComposite(composite)) {
    CvToast::instance()->showTips(ToastMsg::TOAST_NORMAL, Text("已对齐选中音符到节拍线"));
  } else {
    CvToast::instance()->showTips(ToastMsg::TOAST_NORMAL, Text("音符起始位置全部位于节拍线"));
  }
}

}  // namespace cantiva
