/*
 * Puts the clipboard's tracks, patterns or notes into the song as one undo step each. Every paste
 * first checks the clip type, the project limits and the target, and returns false before anything
 * has changed. It then hangs its changes as children on one parent command and hands that to
 * PushComposite. The held content is copied on each call, so it can be pasted repeatedly. Patterns
 * and notes can also be cloned, which places the copies behind the originals instead of at the
 * play cursor.
 */
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QMap>
#include <QUndoCommand>
#include <algorithm>

#include "models/work/user_work_center.h"
#include "view/edit/audio/audio_control.h"
#include "view/undo/clipboard/cv_clip_board.h"
#include "view/undo/command/note_changed_cmd.h"
#include "view/undo/command/params/segment_command.h"
#include "view/undo/command/pattern_changed_cmd.h"
#include "view/undo/command/push_composite.h"
#include "view/undo/command/track_changed_cmd.h"
#include "works/project/project_limits.h"

namespace cantiva {

namespace {

// A singing pattern with this rap type counts as plain singing; any other value counts as rap,
// both in the track check and when a new track is made.
constexpr int kNotRap = -1;

// The whole source starts at real_pos, and play_pos is how far into it the sound begins: 1000 and
// 240 give 1240.
int AudibleStart(const Pattern& pattern) { return pattern.real_pos() + pattern.play_pos(); }

// Whether the track at a pasted pattern's target position may take it.
bool Accepts(const Track& track, const Pattern& pattern) {
  // A singing pattern needs a singing track, and a plain one is refused by a rap track, while a
  // rap pattern fits either. An audio pattern needs a track that isn't a singing one.
  const auto* singing_track = dynamic_cast<const SingTrack*>(&track);
  if (const auto* singing = dynamic_cast<const SingPattern*>(&pattern)) {
    return singing_track && !(singing->rap_type() == kNotRap && singing_track->is_rap_track());
  }
  return !singing_track;
}

// An audio pattern keeps its times in seconds: its audible start lands on `target` and its
// ticks follow from the tempo map.
void PlaceAudio(AudioPattern& pattern, int target, const TempoMap& tempo_map) {
  // The source starts play_time before the target. At a steady 960 ticks per second, target 1920
  // is 2.0 s; a play_time of 0.5 s puts the start at 1.5 s, so real_pos is 1440 and play_pos 480.
  const double start = tempo_map.TickToSeconds(target) - pattern.play_time();
  const int real_pos = tempo_map.SecondsToTick(start);
  const int play_pos = tempo_map.SecondsToTick(start + pattern.play_time()) - real_pos;
  // Lengths are differences of converted end points, because the tempo may change inside the
  // pattern and a duration alone has no fixed number of ticks.
  const int play_dur =
      tempo_map.SecondsToTick(start + pattern.play_time() + pattern.play_dur_time()) - real_pos -
      play_pos;
  pattern.set_real_pos(real_pos);
  pattern.set_play_pos(play_pos);
  pattern.set_play_dur(play_dur);
  pattern.set_real_dur(tempo_map.SecondsToTick(start + pattern.dur_time()) - real_pos);
}

}  // namespace

bool CvClipBoard::PasteTrack(TrackStateInterface* state) {
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  if (!work || clip_type_ != kClipTracks || content_.tracks.isEmpty()) return false;
  if (work->TrackSize() + content_.tracks.size() > kMaxTracks) return false;
  auto* parent = new QUndoCommand(QStringLiteral("粘贴轨道"));
  state->ClearSelectedTrack();
  // The song's size is read before the commands run, so the index is counted on by hand: with
  // three tracks present, two pasted ones go to 3 and 4.
  int index = work->TrackSize();
  for (const auto& held : content_.tracks) {
    auto* insertion = new TrackChangedCmd(CopyTrack(held), parent);
    insertion->SetData(false, index);
    state->AddSelectedTrack(index);
    ++index;
  }
  PushComposite(parent);
  // Sent after the push, when the newly selected indices refer to tracks that exist.
  emit state->SnSelectedTrackIndexChanged();
  return true;
}

bool CvClipBoard::PastePattern(TrackStateInterface* state, bool clone) {
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  if (!work || clip_type_ != kClipPatterns || content_.patterns.isEmpty()) return false;
  const int track_count = work->TrackSize();
  // The first selected track is the target. Without a selection the target lies just past the last
  // track, so every pattern gets a new track.
  int target = track_count;
  for (int index = 0; index < track_count; ++index) {
    if (state->TrackIsSelected(index)) {
      target = index;
      break;
    }
  }
  QList<std::shared_ptr<const Pattern>> held = content_.patterns;
  // The earliest audible pattern fixes the shift in time. The pointer is copied out, so the sort
  // below can't change which pattern it means.
  const auto first = *std::min_element(held.begin(), held.end(), [](const auto& a, const auto& b) {
    return AudibleStart(*a) < AudibleStart(*b);
  });
  std::stable_sort(held.begin(), held.end(), [](const auto& a, const auto& b) {
    return a->src_track_index() < b->src_track_index();
  });
  // Aligns the topmost source track with the target and keeps the distances. Sources 1 and 3 with
  // target 2 go to 2 and 4; in a song of four tracks, 4 is past the end and needs a new track.
  const int offset = target - held.front()->src_track_index();
  QMap<int, int> added;
  // A checking pass only: one pattern that doesn't fit refuses the whole paste. Patterns are
  // counted per track so that the limit is tested against their sum.
  for (const auto& pattern : held) {
    const int index = pattern->src_track_index() + offset;
    if (index < 0 || index >= track_count) continue;
    if (!Accepts(*work->GetTrackByIndex(index), *pattern)) return false;
    ++added[index];
  }
  // A song that holds more than a project may hold would not open again once saved.
  for (auto entry = added.cbegin(); entry != added.cend(); ++entry) {
    const auto& track = static_cast<const PatternTrack&>(*work->GetTrackByIndex(entry.key()));
    if (track.PatternCount() + entry.value() > kMaxTrackPatterns) return false;
  }

  auto* parent = new QUndoCommand(clone ? QCoreApplication::translate("CvClipBoard", "克隆分片")
                                        : QCoreApplication::translate("CvClipBoard", "粘贴分片"));
  const int cursor = AudioControl::instance()->cur_play_tick();
  // With the cursor at 5000 and the first audible start at 1240, singing patterns move by 3760 and
  // keep their spacing.
  const int shift = cursor - AudibleStart(*first);
  int next = track_count;
  for (const auto& pattern : held) {
    const std::shared_ptr<Pattern> copy = CopyPattern(pattern);
    const int index = pattern->src_track_index() + offset;
    // Each pattern that lands past the last track gets a new track of its own, numbered on from
    // the old count. The track is made under the same parent command, so one undo takes back both.
    std::shared_ptr<const Track> track;
    const auto singing = std::dynamic_pointer_cast<SingPattern>(copy);
    if (index >= 0 && index < track_count) {
      track = work->GetTrackByIndex(index);
    } else if (singing) {
      track = state->CreateNewSingTrack(singing->rap_type() != kNotRap, QString(), parent, next++);
    } else {
      track = state->CreateNewAudioTrack(parent, next++);
    }
    if (singing) {
      // A clone moves by its own audible length, so it starts sounding where the original stops.
      singing->set_real_pos(singing->real_pos() + (clone ? singing->play_dur() : shift));
      work->ComputeNoteRapPitchToPattern(singing, true);
    } else {
      auto& audio = static_cast<AudioPattern&>(*copy);
      // The old audible end is worked out before PlaceAudio overwrites the ticks it depends on.
      // The ticks are then derived anew, since the tempo at the new place may differ.
      const int end = AudibleStart(audio) + audio.play_dur();
      PlaceAudio(audio, clone ? end : cursor, work->tempo_map());
    }
    auto* addition = new PatternChangedCmd(track, copy, parent);
    addition->SetBeforeExist(false);
    state->ExpandWorksDurationWhenNeed(copy->real_pos() + copy->real_dur());
  }
  PushComposite(parent);
  return true;
}

// The cursor must lie within the pattern, both ends included, even for a clone, although a clone's
// position doesn't depend on it.
bool CvClipBoard::PasteNote(PianoStateInterface* state, bool clone) {
  if (clip_type_ != kClipNotes || content_.notes.isEmpty() || !state->HasPattern()) return false;
  const std::shared_ptr<const SingPattern> pattern = state->pattern();
  const int tick = state->SceneTickToNote(AudioControl::instance()->cur_play_tick());
  if (tick < 0 || tick > pattern->real_dur()) return false;
  if (pattern->NoteCount() + content_.notes.size() > kMaxPatternNotes) return false;
  QList<std::shared_ptr<const Note>> held = content_.notes;
  // Sorting makes the front note the earliest and the back note the last to start; the offset and
  // the curve position below depend on this order.
  std::stable_sort(held.begin(), held.end(),
                   [](const auto& a, const auto& b) { return a->pos() < b->pos(); });
  if (QGraphicsScene* scene = state->scene()) scene->clearSelection();
  const int span_end = held.back()->pos() + held.back()->dur();
  // Notes at 480 and 960, the last one 240 long, end at 1200. A clone shifts them by 720 to 1200
  // and 1680; a paste at tick 2400 shifts them by 1920 to 2400 and 2880.
  const int offset = clone ? span_end - held.front()->pos() : tick - held.front()->pos();

  auto* parent = new QUndoCommand(clone ? QStringLiteral("克隆音符") : QStringLiteral("粘贴音符"));
  QList<std::shared_ptr<Note>> copies;
  copies.reserve(held.size());
  for (const auto& note : held) {
    const std::shared_ptr<Note> copy = CopyNote(note);
    copy->set_pos(copy->pos() + offset);
    copies.append(copy);
  }
  auto* addition = new NoteChangedCmd(state, copies, parent);
  addition->SetBeforeExist(false);
  const int start = held.front()->pos() + offset;
  // Curves are optional in the clipboard. The command gets the pattern's present stretch of the
  // same size along with the new one, so that stretch must be copied before the push. The parent
  // command owns it.
  if (content_.curves) {
    new SegmentCommand(pattern, pattern->curves()->Copy(start, content_.curves->Size()),
                       content_.curves, start, parent);
  }
  PushComposite(parent);
  return true;
}

}  // namespace cantiva
