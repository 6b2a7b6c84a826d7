/*
 * Cuts selected patterns, or one selected note, at the play cursor as a single undo step. The
 * original is shortened through its preview values, while a copy becomes the tail and is added by
 * a child command. Committing the previews under the same parent joins both changes. If the cursor
 * crosses no suitable selected item, the result is false and nothing has changed.
 */
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QUndoCommand>

#include "view/edit/audio/audio_control.h"
#include "view/undo/clipboard/cv_clip_board.h"
#include "view/undo/command/note_changed_cmd.h"
#include "view/undo/command/pattern_changed_cmd.h"

namespace cantiva {

namespace {
// A pattern is split only this far inside its audible window, on either side.
constexpr int kPatternSplitMarginTicks = 480;
// The tail of a split note continues the head's syllable.
constexpr char16_t kContinuation[] = u"-";
}  // namespace

bool CvClipBoard::SplitPattern(TrackStateInterface* state) {
  const int cursor = AudioControl::instance()->cur_play_tick();
  QList<PatternItemInterface*> crossed;
  for (PatternItemInterface* item : state->SelectedPatternItems()) {
    const Pattern& pattern = *item->pattern();
    const int start = pattern.real_pos() + pattern.play_pos();
    // Both bounds are strict. A pattern audible from 0 to 2000 splits at 481 to 1519, but not at
    // 480 or 1520, and one of 960 ticks or less never splits.
    if (start + kPatternSplitMarginTicks < cursor &&
        cursor < start + pattern.play_dur() - kPatternSplitMarginTicks) {
      crossed.append(item);
    }
  }
  if (crossed.isEmpty()) return false;
  // The selection is cleared only now, because the crossed items were found through it. The same
  // order holds in SplitNote.
  if (QGraphicsScene* scene = state->scene()) scene->clearSelection();
  auto* parent = new QUndoCommand(QCoreApplication::translate("CvClipBoard", "分割分片"));
  for (PatternItemInterface* item : crossed) {
    item->BeginPreview();
    const std::shared_ptr<Pattern> tail = CopyPattern(item->pattern());
    // The tail keeps the whole source and plays from the cursor to the old end; the source
    // now ends at the cursor.
    tail->set_play_pos(cursor - item->preview_real_pos());
    // With real_pos 1000, play_pos 200 and play_dur 2000, the old end is 3200. A cursor at 2000
    // gives the tail play_pos 1000 and play_dur 1200, and the source keeps 800. The old end is
    // read before the source is shortened.
    tail->set_play_dur(item->view_end() - cursor);
    item->set_preview_play_dur(cursor - item->preview_real_pos() - item->preview_play_pos());
    auto* addition = new PatternChangedCmd(item->track(), tail, parent);
    addition->SetBeforeExist(false);
  }
  state->CommitPatternPreviews(false, parent);
  return true;
}

bool CvClipBoard::SplitNote(PianoStateInterface* state) {
  const int tick = state->SceneTickToNote(AudioControl::instance()->cur_play_tick());
  NoteItemInterface* crossed = nullptr;
  for (NoteItemInterface* item : state->SelectedNoteItems()) {
    const Note& note = *item->note();
    // The cursor must be strictly inside the note, so neither part ends up with zero length. Only
    // the first such note is split.
    if (note.pos() < tick && tick < note.pos() + note.dur()) {
      crossed = item;
      break;
    }
  }
  if (!crossed) return false;
  if (QGraphicsScene* scene = state->scene()) scene->clearSelection();
  auto* parent = new QUndoCommand(QStringLiteral("分割音符"));
  crossed->BeginPreview();
  crossed->set_preview_dur(tick - crossed->preview_pos());
  const std::shared_ptr<const Note> source = crossed->note();
  const std::shared_ptr<Note> tail = CopyNote(source);
  tail->set_pos(tick);
  // The preview holds the head's new length while the note itself keeps the old one, so the old
  // end can still be computed here. A note at 480 lasting 960, cut at 720, leaves a head of 240
  // and a tail of 720.
  tail->set_dur(source->pos() + source->dur() - tick);
  tail->set_lyric(QString::fromUtf16(kContinuation));
  tail->set_pronouncing(QString::fromUtf16(kContinuation));
  auto* addition = new NoteChangedCmd(state, tail, parent);
  addition->SetBeforeExist(false);
  // Hands over the parent that already holds the tail's insertion, so one undo restores the whole
  // note.
  state->CommitNotePreviews(false, false, parent, true);
  return true;
}

}  // namespace cantiva
