/*
 * Replaces the piano roll's controller in undo tests without drawing anything: scene calls land in
 * one list in call order, and item calls carry the pattern open at that moment. Selected notes sit
 * in fake items that hold a preview beside the unchanged note. A preview becomes a command only
 * when CommitNotePreviews finds that it differs from the note.
 */
#include "recording_piano_state.h"

#include "view/undo/command/note_geometry_cmd.h"
#include "view/undo/command/push_composite.h"

namespace cantiva::test {

void RecordingPianoState::Open(const std::shared_ptr<const SingTrack>& track,
                               const std::shared_ptr<const SingPattern>& pattern) {
  track_ = track;
  pattern_ = pattern;
}

QList<RecordingPianoState::Call> RecordingPianoState::Calls(Kind kind) const {
  QList<Call> found;
  for (const Call& call : calls) {
    if (call.kind == kind) found.append(call);
  }
  return found;
}

void RecordingPianoState::SwitchPattern(const std::shared_ptr<const SingTrack>& track,
                                        const std::shared_ptr<const SingPattern>& pattern) {
  // The entry names the incoming pattern, not the one being left.
  calls.append({Kind::kSwitch, pattern, nullptr});
  Open(track, pattern);
}

void RecordingPianoState::AddNoteItem(const std::shared_ptr<const Note>& note, bool select) {
  calls.append({Kind::kAddItem, pattern_, note, select});
}

void RecordingPianoState::RemoveNoteItem(const std::shared_ptr<const Note>& note) {
  calls.append({Kind::kRemoveItem, pattern_, note});
}

void RecordingPianoState::SyncNoteGeometryToItem(const std::shared_ptr<const Note>& note) {
  calls.append({Kind::kSyncItem, pattern_, note});
}

// Copies the note's values once. A repeated call returns early, so a duration already set on the
// preview survives.
void FakeNoteItem::BeginPreview() {
  if (previewing_) return;
  previewing_ = true;
  pos_ = note_->pos();
  dur_ = note_->dur();
}

// For a pattern at real_pos 1920, scene tick 2400 becomes 480.
int RecordingPianoState::SceneTickToNote(int tick) const {
  return pattern_ ? tick - pattern_->real_pos() : tick;
}

QList<NoteItemInterface*> RecordingPianoState::SelectedNoteItems() const {
  QList<NoteItemInterface*> items;
  for (const auto& item : selected_) items.append(item.get());
  return items;
}

void RecordingPianoState::CommitNotePreviews(bool /*carry_curves*/, bool /*label*/,
                                             QUndoCommand* parent, bool push) {
  for (const auto& item : selected_) {
    const Note& note = *item->note();
    // An item that never began a preview still holds zeros, so comparing values alone would shrink
    // its note to nothing.
    if (!item->previewing() ||
        (item->preview_pos() == note.pos() && item->preview_dur() == note.dur())) {
      continue;
    }
    auto* geometry = new NoteGeometryCmd(this, item->note(), parent);
    geometry->SetBefore(note.pos(), note.dur(), note.pitch());
    geometry->SetAfter(item->preview_pos(), item->preview_dur(), note.pitch());
  }
  if (push) PushComposite(parent);
}

void RecordingPianoState::Select(const QList<std::shared_ptr<const Note>>& notes) {
  // The list owns the items, so pointers obtained earlier from SelectedNoteItems dangle from here
  // on.
  selected_.clear();
  for (const auto& note : notes) selected_.append(std::make_shared<FakeNoteItem>(note));
}

}  // namespace cantiva::test
