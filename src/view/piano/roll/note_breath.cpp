/*
 * Toggles the breath in front of one note through a preview on its item and commits it. The room
 * is worked out in seconds, like the limits, and turned into ticks last. A refusal returns before
 * BeginPreview, so it leaves no preview behind.
 */
#include "view/piano/roll/note_breath.h"

#include <QCoreApplication>
#include <algorithm>

#include "view/common/toast/cv_toast.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/roll_ticks.h"
#include "view/piano/roll/sing_note_item.h"

namespace cantiva {

namespace {

// The note model's mark for "no breath".
constexpr int kNoBreath = -1;

std::shared_ptr<const Note> PreviousNote(const SingPattern& pattern,
                                         const std::shared_ptr<const Note>& note) {
  const auto& notes = pattern.notes();
  const qsizetype index = notes.indexOf(note);
  // Null for the first note and also for a note the pattern does not hold, where indexOf gives -1.
  return index > 0 ? notes.at(index - 1) : nullptr;
}

}  // namespace

void AddOrDeleteBreath(PianoState& state, SingNoteItem* item) {
  if (item == nullptr || !state.HasPattern()) return;
  const std::shared_ptr<const Note> note = item->note();
  if (note->actual_sp_len() < 1) {
    const int origin = state.pattern()->real_pos();
    const double start = roll::SecondsAtTick(origin + note->pos());
    const std::shared_ptr<const Note> previous = PreviousNote(*state.pattern(), note);
    const double earliest =
        previous ? roll::SecondsAtTick(origin + previous->pos()) + kBreathAfterPreviousSeconds
                 : roll::SecondsAtTick(origin);
    // With the previous note starting at 1.0 s and this one at 1.4 s, the earliest start is 1.15 s
    // and the breath 0.25 s. A note at 1.25 s leaves 0.1 s and is refused.
    const double breath = std::min(kLongestBreathSeconds, start - earliest);
    if (breath < kShortestBreathSeconds) {
      CvToast::instance()->showTips(
          ToastMsg::TOAST_INFO, QCoreApplication::translate("PianoState", "无法在此处插入呼吸"));
      return;
    }
    item->BeginPreview();
    // Ticks per second depend on the tempo at that place, so both ends are converted and
    // subtracted, not the length alone.
    item->set_preview_sp(roll::TickAtSeconds(start) - roll::TickAtSeconds(start - breath));
  } else {
    item->BeginPreview();
    item->set_preview_sp(kNoBreath);
  }
  state.CommitNotePreviews(false, true, nullptr, true);
}

}  // namespace cantiva
