// New empty patterns and the patterns of MIDI recording.

#include <QUndoCommand>

#include "view/edit/session/song_session.h"
#include "view/track/scene/track_state.h"
#include "view/undo/command/pattern_changed_cmd.h"
#include "view/undo/command/pattern_cmds.h"

namespace cantiva {

void TrackState::CreateNewSingPattern(const std::shared_ptr<const SingTrack>& track, int tick) {
  if (!track) return;
  auto pattern = std::make_shared<SingPattern>(tick, kNewPatternTicks);
  // The pattern has to match its track: on a rap track it gets a rap type, on a sung one it keeps
  // the default. This is done before the command takes the pattern.
  if (track->is_rap_track()) pattern->set_rap_type(kRapPatternType);
  auto* command = new PatternChangedCmd(track, pattern);
  command->setText(tr("添加分片"));
  command->SetBeforeExist(false);
  ExpandWorksDurationWhenNeed(tick + kNewPatternTicks);
  SongSession::instance()->Push(command);
}

void TrackState::CreatePatternByMidiRecord(const std::shared_ptr<const SingTrack>& track,
                                           const std::shared_ptr<SingPattern>& pattern) {
  // Both are needed: the command ties the pattern to the track. If either is null, nothing is
  // pushed and the song's length stays.
  if (!track || !pattern) return;
  auto* command = new PatternChangedCmd(track, pattern);
  command->SetBeforeExist(false);
  SongSession::instance()->Push(command);
  ExpandWorksDurationWhenNeed(pattern->real_pos() + pattern->real_dur());
}

void TrackState::ChangePatternGeometryByMidiRecord(
    QUndoCommand* parent, const std::shared_ptr<const SingPattern>& pattern, int start_tick,
    int end_tick) {
  if (!pattern) return;
  const int real_pos = pattern->real_pos();
  const int real_dur = pattern->real_dur();
  const int play_pos = pattern->play_pos();
  const int play_dur = pattern->play_dur();
  // play_pos counts from real_pos, so the window's place in the song is their sum. With real_pos
  // 0, play_pos 480 and play_dur 960 it runs from 480 to 1440.
  const int window_start = real_pos + play_pos;
  const int window_end = window_start + play_dur;
  int new_real_dur = real_dur;
  int new_play_pos = play_pos;
  int new_play_dur = play_dur;
  // A note before the audible window opens it there; the window's end stays.
  if (real_pos < start_tick && start_tick < window_start) {
    // In that example a note at 240 gives play_pos 240 and play_dur 1200, and the window still
    // ends at 1440. A note at or before real_pos does not move the window.
    new_play_pos = start_tick - real_pos;
    new_play_dur = window_end - start_tick;
  }
  // A note past the window grows the pattern by a whole step.
  if (end_tick > window_end) {
    new_real_dur = real_dur + kRecordGrowthTicks;
    new_play_dur = play_dur + kRecordGrowthTicks;
  }
  // A note that fits leaves the geometry alone, and then no child is added to the parent.
  if (new_real_dur == real_dur && new_play_pos == play_pos && new_play_dur == play_dur) return;
  // Only attached to the parent, not pushed: the step takes effect when the caller pushes it.
  // real_pos is the same before and after, so the pattern's notes keep their places.
  auto* command = new PatternGeometryCmd(pattern, parent);
  command->SetBefore(real_pos, real_dur, play_pos, play_dur);
  command->SetAfter(real_pos, new_real_dur, new_play_pos, new_play_dur);
  ExpandWorksDurationWhenNeed(real_pos + new_real_dur);
}

}  // namespace cantiva
