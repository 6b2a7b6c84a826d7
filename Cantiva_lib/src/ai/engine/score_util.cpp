/*
 * Turns a singing pattern's tick-based notes into a gap-free score in seconds. ParseScore converts
 * the note times once through NoteClock, finds the opening note, walks from there to build a flat
 * list of notes and silences, groups that list into syllables and finally samples the curves over
 * the resulting time range. Later stages rely on earlier ones: durations must add up without
 * holes, because syllable start times exist only as running sums. Tick sums saturate, so extreme
 * positions don't overflow.
 */
#include "ai/engine/score_util.h"

#include <glog/logging.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

#include "util/shared_block_pool.h"
#include "works/bean/note/note.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/time_base.h"
#include "works/bean/work.h"
#include "works/bean/work_structure.h"

namespace cantiva {

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// Notes shorter than this cannot open a syllable of their own.
constexpr double kMinNoteSeconds = 0.045;
constexpr double kMaxConsonantSeconds = 0.755;
// A gap longer than this after a note that started long enough ago becomes a silence.
constexpr double kMaxStretchGap = 0.105;
constexpr double kMinStartDistanceForSilence = 0.3;
constexpr double kMaxSyllableSeconds = 6.1;
constexpr double kCurveStep = 0.005;
// Notes and syllables made per allocation while a score is built.
constexpr size_t kScoreObjectsPerBlock = 256;

// Seconds of a pattern's notes, through the song's tempo map. Every note's start and end are
// converted once: building a score asks for each of them several times.
class NoteClock {
 public:
  // Times are stored by note index and the work and pattern by reference, so both must outlive the
  // clock and the note list must not change meanwhile.
  NoteClock(const Work& work, const SingPattern& pattern) : work_(work), pattern_(pattern) {
    const auto& notes = pattern.notes();
    times_.reserve(notes.size());
    for (const auto& note : notes) {
      // The end is converted from its own tick rather than from the duration, since the tempo may
      // change within the note.
      times_.push_back({Seconds(note->pos()), Seconds(SaturatingAdd(note->pos(), note->dur()))});
    }
  }

  // Of the pattern's note `index`.
  double Start(int index) const { return times_[index].start; }
  double End(int index) const { return times_[index].end; }
  // Seconds of a tick relative to the pattern.
  // In 64 bits: every position the reader accepts, added up, stays defined.
  double Seconds(std::int64_t tick) const {
    return work_.tempo_map().TickToSeconds(SaturatingAdd(pattern_.real_pos(), tick));
  }

 private:
  struct NoteTimes {
    double start;
    double end;
  };

  const Work& work_;
  const SingPattern& pattern_;
  std::vector<NoteTimes> times_;
};

// Where the notes and syllables of one score are made: a song has hundreds of them.
struct ScoreObjects {
  SharedBlockPool<QuantifiedNote> notes{kScoreObjectsPerBlock};
  SharedBlockPool<QuantifiedSyllable> syllables{kScoreObjectsPerBlock};
};

std::shared_ptr<QuantifiedNote> MakeSilence(double duration, ScoreObjects& objects) {
  // Two empty texts are what make Empty() true for this note.
  return objects.notes.Make(0, duration, QString(), QString());
}

QuantifiedNote CommonNote(const Note& note, double duration, double consonant_time,
                          double breath_time, bool use_rap_pitch) {
  const int key = use_rap_pitch ? note.rap_pitch() : note.pitch();
  QuantifiedNote result(key, duration, note.lyric(), note.pronouncing());
  result.set_note_id(note.id());
  result.set_consonant_time(consonant_time);
  result.set_breath_time(breath_time);
  result.tone_ = note.tone();
  // A negative left pitch marks both pitches as absent, whatever the right one holds.
  if (note.left_pitch() < 0) {
    result.left_pitch_ = -1;
    result.right_pitch_ = -1;
  } else {
    const auto to_hz = [](float pitch) {
      // The pitch is cut to a whole semitone before conversion: 69.9 becomes 69 and gives 440 Hz,
      // 81.7 becomes 81 and gives 880 Hz.
      const float semitones = static_cast<float>(static_cast<int>(pitch) - 69) / 12.0f;
      return 440.0f * std::pow(2.0f, semitones);
    };
    result.left_pitch_ = to_hz(note.left_pitch());
    result.right_pitch_ = to_hz(note.right_pitch());
  }
  return result;
}

bool OverlapsWindow(const Note& note, const SingPattern& pattern) {
  const std::int64_t window_start = SaturatingAdd(pattern.real_pos(), pattern.play_pos());
  const std::int64_t window_end = SaturatingAdd(window_start, pattern.play_dur());
  const std::int64_t note_start = SaturatingAdd(pattern.real_pos(), note.pos());
  const std::int64_t lo = note.pos() <= pattern.play_pos() ? window_start : note_start;
  const std::int64_t hi = std::min(SaturatingAdd(note_start, note.dur()), window_end);
  // The comparison is strict, so touching is not overlapping. With real_pos 1000 and play_pos 480
  // the window opens at tick 1480; a note at position 0 lasting 480 ticks ends exactly there and
  // is rejected, one of 481 ticks is accepted.
  return lo < hi;
}

// The index of the note that opens the score, or -1.
int FindHead(const ConstElementsView<Note>& notes, const SingPattern& pattern,
             const NoteClock& clock) {
  for (int i = 0; i < notes.size(); ++i) {
    const Note& note = *notes[i];
    if (!note.is_valid()) continue;
    const double start = clock.Start(i);
    // Passes over a tiny note whose bend continuation is over within 45 ms of the start as well. A
    // 20 ms note with a bend ending at 40 ms is skipped; if the bend ends at 60 ms, the note may
    // still open the score.
    if (clock.End(i) - start < kMinNoteSeconds && i + 1 < notes.size() &&
        notes[i + 1]->IsBendNote() && clock.End(i + 1) - start < kMinNoteSeconds) {
      continue;
    }
    if (!note.IsEmptyNote() && !note.IsBendNote() && OverlapsWindow(note, pattern)) return i;
  }
  return -1;
}

double ConsonantSeconds(const Note& note, int index, const NoteClock& clock, double prev_len) {
  if (note.user_consonant_len() <= 0) return 0;
  const double start = clock.Start(index);
  // The length is in ticks before the note, so it is measured as a difference of two converted
  // times.
  double consonant = start - clock.Seconds(SaturatingSub(note.pos(), note.user_consonant_len()));
  consonant = std::min(consonant, kMaxConsonantSeconds);
  // The consonant is sung inside the preceding element and must leave it at least 45 ms: after 0.3
  // s, a consonant of 0.4 s becomes 0.255 s. After 0.03 s the limit is negative, and the final max
  // turns it into 0. A prev_len of 0 means nothing precedes, so only the fixed cap applies.
  if (prev_len > 0 && consonant > prev_len - kMinNoteSeconds)
    consonant = prev_len - kMinNoteSeconds;
  return std::max(consonant, 0.0);
}

double BreathSeconds(const Note& note, int index, const NoteClock& clock) {
  if (note.actual_sp_len() <= 0) return 0;
  return clock.Start(index) - clock.Seconds(SaturatingSub(note.pos(), note.actual_sp_len()));
}

// The first later note that can follow `p`: not empty, valid, not starting before p ends
// and at least kMinNoteSeconds long; -1 when none.
int FindPartner(const ConstElementsView<Note>& notes, int p, const NoteClock& clock) {
  const double p_end = clock.End(p);
  for (int q = p + 1; q < notes.size(); ++q) {
    const Note& note = *notes[q];
    if (note.IsEmptyNote() || !note.is_valid()) continue;
    const double start = clock.Start(q);
    // Notes rejected here drop out of the score, because the caller jumps straight to the partner
    // and gives the time between to the current note or a silence.
    if (start < p_end || clock.End(q) - start < kMinNoteSeconds) continue;
    return q;
  }
  return -1;
}

// Notes from the head on, as a gap-free list of quantified notes and silences.
QList<std::shared_ptr<QuantifiedNote>> QuantifyNotes(const ConstElementsView<Note>& notes, int head,
                                                     const SingPattern& pattern,
                                                     const NoteClock& clock, bool use_rap_pitch,
                                                     ScoreObjects& objects) {
  const auto common_note = [&](const Note& note, double duration, double consonant, double breath) {
    return objects.notes.Make(CommonNote(note, duration, consonant, breath, use_rap_pitch));
  };
  QList<std::shared_ptr<QuantifiedNote>> result;
  // One element a note, a silence after some of them.
  result.reserve(notes.size() - head);
  // Below zero, so that a first note at 0 s doesn't count as intersecting.
  double prev_end = -1.0;
  double prev_len = 0;
  int index = head;
  while (index < notes.size()) {
    const auto& note = notes[index];
    if (!note->is_valid()) {
      ++index;
      continue;
    }
    // Stopping at the first note past the window relies on the notes being ordered by position. A
    // note starting exactly at the window's end is still taken.
    if (note->pos() > SaturatingAdd(pattern.play_pos(), pattern.play_dur())) break;
    const double start = clock.Start(index);
    const double end = clock.End(index);
    // A partner from FindPartner already passes both tests, so this concerns the head and notes
    // reached by single steps after a skipped one.
    if (std::abs(start - end) < kEpsilon || start < prev_end - kEpsilon) {
      LOG(INFO) << (std::abs(start - end) < kEpsilon ? "Zero length note " : "Intersect note ")
                << start;
      prev_end = end;
      ++index;
      continue;
    }
    const double consonant = ConsonantSeconds(*note, index, clock, prev_len);
    const double breath = BreathSeconds(*note, index, clock);
    const int partner = FindPartner(notes, index, clock);
    // Nothing follows, so the note keeps its own length, or is dropped when it is under 45 ms.
    if (partner < 0) {
      if (end - start >= kMinNoteSeconds) {
        result.append(common_note(*note, end - start, consonant, breath));
      }
      break;
    }
    const Note& next = *notes[partner];
    const double next_start = clock.Start(partner);
    const double gap = next_start - end;
    // Either branch covers the time from this start to the next exactly. A note from 1.0 s to 1.4
    // s with the next at 1.6 s gives 0.4 s of note and 0.2 s of silence; with the next at 1.5 s
    // the gap is too small and the note is stretched to 0.5 s. A bend note never gets a silence
    // before it, as that would split its syllable.
    if (!next.IsBendNote() && gap > kMaxStretchGap &&
        next_start - start > kMinStartDistanceForSilence) {
      result.append(common_note(*note, end - start, consonant, breath));
      result.append(MakeSilence(gap, objects));
      // The next consonant reaches back into the silence, so the silence's length is its limit.
      prev_len = gap;
    } else {
      result.append(common_note(*note, next_start - start, consonant, breath));
      prev_len = next_start - start;
    }
    prev_end = end;
    index = partner;
  }
  return result;
}

// Groups the quantified notes into syllables, cutting syllables longer than 6.1 s. The notes
// are moved out of `elements` into the syllables.
void BuildSyllables(QList<std::shared_ptr<QuantifiedNote>> elements, ScoreObjects& objects,
                    QuantifiedScore& score) {
  std::optional<double> pending;  // what a cut syllable left over
  score.syllables_.reserve(elements.size());
  int index = 0;
  while (index < elements.size()) {
    if (pending) {
      const auto& next = elements[index];
      // The leftover time has to go somewhere to keep later syllables in place. A scrap under 45
      // ms, or one before a silence, lengthens the next element; otherwise it becomes a silence of
      // its own.
      if (*pending < kMinNoteSeconds || next->Empty()) {
        next->set_duration(next->duration() + *pending);
      } else {
        auto silence = objects.syllables.Make();
        silence->notes_.append(MakeSilence(*pending, objects));
        score.syllables_.append(std::move(silence));
      }
      pending.reset();
    }
    // The head note and the bend notes that continue it.
    const int head = index++;
    while (index < elements.size() && elements[index]->IsBendNote()) ++index;
    auto syllable = objects.syllables.Make();
    // The moved elements are null afterwards, which is harmless because the loop reads only from
    // `index` on.
    syllable->notes_ =
        QList<std::shared_ptr<QuantifiedNote>>(std::make_move_iterator(elements.begin() + head),
                                               std::make_move_iterator(elements.begin() + index));
    // Taken before the cut: the cut syllable shares these notes, and shortening one would change
    // the sum.
    const double duration = syllable->Duration();
    // Silences may be longer than the limit and stay whole.
    if (duration > kMaxSyllableSeconds && !syllable->Empty()) {
      auto cut = objects.syllables.Make();
      double sum = 0;
      for (const auto& note : syllable->notes_) {
        sum += note->duration();
        cut->notes_.append(note);
        if (sum > kMaxSyllableSeconds) break;
      }
      const auto& last = cut->notes_.back();
      // Notes of 4.0, 3.0 and 1.0 s pass the limit at the second with a sum of 7.0, so that note
      // shrinks by 0.9 to 2.1 s. The third is dropped, and its time is part of the 1.9 s left
      // pending.
      last->set_duration(last->duration() - (sum - kMaxSyllableSeconds));
      score.syllables_.append(std::move(cut));
      // After the last syllable nothing picks this up, and the score ends at the cut.
      pending = duration - kMaxSyllableSeconds;
    } else {
      score.syllables_.append(std::move(syllable));
    }
  }
}

}  // namespace

std::shared_ptr<QuantifiedNote> ScoreUtil::CreateCommonNote(const std::shared_ptr<const Note>& note,
                                                            double duration, double consonant_time,
                                                            double breath_time,
                                                            bool use_rap_pitch) {
  return std::make_shared<QuantifiedNote>(
      CommonNote(*note, duration, consonant_time, breath_time, use_rap_pitch));
}

// Returns null without a work, for a pattern that isn't a SingPattern, or when no syllable
// results. A pattern without an opening note instead gives a score with its ids and settings
// filled in but no syllables or curves, so callers have to handle both.
std::shared_ptr<QuantifiedScore> ScoreUtil::ParseScore(
    const std::shared_ptr<const Work>& work, const std::shared_ptr<const Pattern>& pattern) {
  const auto sing = std::dynamic_pointer_cast<const SingPattern>(pattern);
  if (!work || !sing) return nullptr;
  const NoteClock clock(*work, *sing);
  const int window_start = ClampToInt(SaturatingAdd(sing->real_pos(), sing->play_pos()));
  const auto tone = work->GetToneByTick(window_start);
  // Only the tone "-" means no key; a missing tone counts as having one.
  const bool has_key = (tone ? tone->tone() : QString()) != QStringLiteral("-");
  const bool use_rap_pitch = sing->rap_type() == 1 && has_key;

  auto score = std::make_shared<QuantifiedScore>();
  score->pattern_id_ = sing->pattern_id();
  score->phone_font_id_ = sing->ServerPhoneID();
  score->pitch_font_id_ = sing->ServerPitchID();
  score->energy_font_id_ = sing->ServerEnergyID();
  score->power_font_id_ = sing->ServerPowerID();
  score->wave_font_id_ = sing->ServerWaveID();
  score->real_start_time_ = work->TickToSeconds(sing->real_pos());
  score->real_duration_ = work->TickToSeconds(work->duration());
  score->pattern_real_pos_ = sing->real_pos();
  score->pattern_real_dur_ = sing->real_dur();
  score->is_rap_ = sing->rap_type() != -1;
  // Rap type 1 uses note pitch only with a key, type 3 regardless of it, and other types not at
  // all.
  score->is_using_note_pitch_ = sing->rap_type() == 1 ? has_key : sing->rap_type() == 3;

  const auto& notes = sing->notes();
  const int head = FindHead(notes, *sing, clock);
  if (head < 0) {
    LOG(INFO) << "Quantified score is empty";
    return score;
  }
  // The clock counts from the song's start, so the pattern's start is subtracted: a head at 12.5 s
  // in a pattern at 10.0 s gives 2.5.
  score->start_time_ = clock.Start(head) - score->real_start_time_;

  // The pools end with this function while the score lives on, so the objects they make must not
  // depend on them.
  ScoreObjects objects;
  BuildSyllables(QuantifyNotes(notes, head, *sing, clock, use_rap_pitch, objects), objects, *score);
  // Reached when the head is under 45 ms and has no partner.
  if (score->syllables_.isEmpty()) {
    LOG(INFO) << "Quantified score is empty";
    return nullptr;
  }
  // A silence ends the list when the next partner lies beyond the window. It has to go before the
  // curves are sampled, because CurveEndTime() includes every syllable.
  if (score->syllables_.back()->Empty()) score->syllables_.removeLast();
  if (score->is_rap_) {
    float time = static_cast<float>(score->start_time_);
    for (const auto& syllable : score->syllables_) {
      const auto& head_note = syllable->notes_.front();
      // Only head notes carry rap timing, each spanning its whole syllable; the shared running sum
      // makes one end equal the next start exactly.
      head_note->start_time_in_sec_ = time;
      time += static_cast<float>(syllable->Duration());
      head_note->end_time_in_sec_ = time;
    }
  }
  // Needs the final start time and syllables. With a start of 2.5 s the samples begin at 1.7 s,
  // 200 to the second.
  score->SetUserCurves(
      sing->CurveInterpolation(*work, score->CurveStartTime(), score->CurveEndTime(), kCurveStep));
  return score;
}

}  // namespace cantiva
