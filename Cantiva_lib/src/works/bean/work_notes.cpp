#include <QHash>
#include <algorithm>
#include <cstdint>
#include <utility>

#include "works/bean/constants.h"
#include "works/bean/time_base.h"
#include "works/bean/track/pattern_track.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

// The range of keys a singer can sing.
constexpr int kMinNotePitch = 24;
constexpr int kMaxNotePitch = 95;
// Note lengths a singer can sing, in seconds (both ends allowed).
constexpr double kMinNoteSeconds = 0.06;
constexpr double kMaxNoteSeconds = 6.0;
// A gap of at least this many seconds before a note gets an automatic breath ...
constexpr double kMinBreathGapSeconds = 0.3;
// ... lasting at most this long.
constexpr double kMaxBreathSeconds = 0.8;
// Rap pitch of "no key" and of key names not in the table.
constexpr int kDefaultRapPitch = 60;

// The keys from G up to D give their own tonic; E flat to F sharp give the note a fifth
// above their tonic, an octave lower, so every rap pitch lies in 55..62.
const QHash<QString, int>& RapPitchByKeyLetter() {
  static const QHash<QString, int> table = {
      {QStringLiteral("C"), 60},  {QStringLiteral("D♭"), 61}, {QStringLiteral("D"), 62},
      {QStringLiteral("E♭"), 58}, {QStringLiteral("E"), 59},  {QStringLiteral("F"), 60},
      {QStringLiteral("F♯"), 61}, {QStringLiteral("G"), 55},  {QStringLiteral("A♭"), 56},
      {QStringLiteral("A"), 57},  {QStringLiteral("B♭"), 58}, {QStringLiteral("B"), 59},
  };
  return table;
}

// The open bounds of a value that counts as edited, per curve type.
struct EditedRange {
  CurveType type;
  float low;
  float high;
};

constexpr EditedRange kEditedRanges[] = {
    {CurveType::kPitch, 0.0f, 127.0f},
    {CurveType::kPower, 0.0f, 1.0f},
    {CurveType::kVolume, 0.0f, 2.0f},
};

std::shared_ptr<SingPattern> AsSingPattern(const std::shared_ptr<Pattern>& pattern) {
  return std::static_pointer_cast<SingPattern>(pattern);
}

}  // namespace

// Positions are added in 64 bits: a note or a pattern read from a file may reach the ends of
// the int range.
void Work::CheckNote(const SingPattern& pattern, const Note& note) const {
  if (note.pitch() > kMaxNotePitch || note.pitch() < kMinNotePitch) {
    note.set_invalid_type(Note::kPitchOutOfRange);
    return;
  }
  if (note.pos() < pattern.play_pos()) {
    note.set_invalid_type(Note::kOutsidePlayRange);
    return;
  }
  const int64_t start = int64_t{pattern.real_pos()} + note.pos();
  const int64_t end = start + note.dur();
  if (int64_t{pattern.real_pos()} + pattern.play_pos() + pattern.play_dur() < end) {
    note.set_invalid_type(Note::kOutsidePlayRange);
    return;
  }
  const double seconds = tempo_map_.TickToSeconds(end) - tempo_map_.TickToSeconds(start);
  if (seconds < kMinNoteSeconds || seconds > kMaxNoteSeconds) {
    note.set_invalid_type(Note::kLengthOutOfRange);
  }
}

void Work::MarkNotes(const std::shared_ptr<const SingPattern>& pattern) const {
  if (!pattern || pattern->IsEmpty()) return;
  const auto& notes = pattern->notes();
  int64_t furthest_end = 0;
  for (int i = 0; i < notes.size(); ++i) {
    const Note& note = *notes[i];
    note.set_invalid_type(Note::kValid);
    CheckNote(*pattern, note);
    // A note starting before the furthest end so far overlaps, and so does the note
    // just before it in the list.
    if (i > 0 && note.pos() < furthest_end) {
      note.set_invalid_type(Note::kOverlap);
      notes[i - 1]->set_invalid_type(Note::kOverlap);
    }
    const int64_t end = int64_t{note.pos()} + note.dur();
    furthest_end = i == 0 ? end : std::max(furthest_end, end);
  }
}

void Work::MarkAllNotes() {
  for (const auto& pattern : GetAllSingPattern()) MarkNotes(AsSingPattern(pattern));
}

void Work::MarkRapPatternToDirty() {
  for (const auto& pattern : GetAllSingPattern()) {
    if (AsSingPattern(pattern)->rap_type() == 1) pattern->set_dirty(true);
  }
}

int Work::GetRapPitchByTone(const QString& tone) {
  if (tone == QStringLiteral("-")) return kDefaultRapPitch;
  QString letter = tone;
  letter.remove(QStringLiteral("大调")).remove(QStringLiteral("小调"));
  return RapPitchByKeyLetter().value(letter, kDefaultRapPitch);
}

void Work::ComputeNoteRapPitchToNote(const std::shared_ptr<SingPattern>& pattern,
                                     const std::shared_ptr<Note>& note) const {
  if (!pattern || !note) return;
  const auto key = tempo_map_.GetToneByTick(int64_t{pattern->real_pos()} + note->pos());
  note->set_rap_pitch(key ? GetRapPitchByTone(key->tone()) : kDefaultRapPitch);
}

void Work::ComputeNoteRapPitchToPattern(const std::shared_ptr<SingPattern>& pattern,
                                        bool force) const {
  if (!pattern) return;
  if (!force) {
    const auto track = GetTrack(pattern->pattern_id().track_id);
    if (!track || track->type() != static_cast<int>(TrackType::kSing)) return;
    if (!static_cast<const SingTrack&>(*track).is_rap_track()) return;
  }
  for (const auto& note : pattern->notes()) ComputeNoteRapPitchToNote(pattern, note);
}

void Work::ComputeNoteRapPitch() {
  for (const auto& pattern : GetAllSingPattern()) {
    ComputeNoteRapPitchToPattern(AsSingPattern(pattern), false);
  }
}

void Work::AutoInsertBr() {
  for (const auto& pattern : GetAllSingPattern()) {
    auto& sing_pattern = static_cast<SingPattern&>(*pattern);
    const int64_t real_pos = sing_pattern.real_pos();
    const auto& notes = sing_pattern.notes();
    for (int i = 0; i < notes.size(); ++i) {
      Note& note = *notes[i];
      note.set_ai_sp_len(0);
      if (!note.is_valid()) continue;
      // The first note breathes from the start of the audible window, the others from
      // the end of the note before, whatever its validity.
      const int64_t gap_start_tick = i == 0 ? real_pos + sing_pattern.play_pos()
                                            : real_pos + notes[i - 1]->pos() + notes[i - 1]->dur();
      const double gap_start = tempo_map_.TickToSeconds(gap_start_tick);
      const double start = tempo_map_.TickToSeconds(real_pos + note.pos());
      const double gap = start - gap_start;
      if (gap >= kMinBreathGapSeconds && note.user_sp_len() == 0) {
        const double breath = std::min(kMaxBreathSeconds, gap);
        note.set_ai_sp_len(
            ClampToInt(int64_t{SecondsToTick(start)} - SecondsToTick(start - breath)));
      }
    }
  }
}

QList<QString> Work::UserSetParamsType() const {
  QList<QString> names;
  const auto patterns = GetAllSingPattern();
  for (const EditedRange& range : kEditedRanges) {
    const bool edited = std::any_of(patterns.cbegin(), patterns.cend(), [&](const auto& pattern) {
      const QList<float>& curve = static_cast<const SingPattern&>(*pattern).GetCurve(range.type);
      return std::any_of(curve.cbegin(), curve.cend(),
                         [&](float value) { return value > range.low && value < range.high; });
    });
    if (edited) names.append(kParamTypeNames[static_cast<int>(range.type)]);
  }
  return names;
}

}  // namespace cantiva
