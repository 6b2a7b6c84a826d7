#include "recording_piano_state.h"

namespace cantiva::test {

void RecordingPianoState::Open(const std::shared_ptr<SingTrack>& track,
                               const std::shared_ptr<SingPattern>& pattern) {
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

void RecordingPianoState::SwitchPattern(const std::shared_ptr<SingTrack>& track,
                                        const std::shared_ptr<SingPattern>& pattern) {
  calls.append({Kind::kSwitch, pattern, nullptr});
  Open(track, pattern);
}

void RecordingPianoState::AddNoteItem(const std::shared_ptr<Note>& note, bool select) {
  calls.append({Kind::kAddItem, pattern_, note, select});
}

void RecordingPianoState::RemoveNoteItem(const std::shared_ptr<Note>& note) {
  calls.append({Kind::kRemoveItem, pattern_, note});
}

void RecordingPianoState::SyncNoteGeometryToItem(const std::shared_ptr<Note>& note) {
  calls.append({Kind::kSyncItem, pattern_, note});
}

}  // namespace cantiva::test
