/*
 * Turns the bytes of a MIDI file into song tempos and singing patterns. The parser enforces the
 * count limits, then each track is walked once: its ticks are scaled, its tempos go straight to
 * the project, and its notes and lyrics are gathered into a line. Patterns are built in a second
 * pass, after the lengths of the lines have passed their limits, so an oversized file is turned
 * down before curve memory is taken. A failure on the way discards the whole project, including
 * tempos already collected.
 */
#include "works/midi/midi_song_reader.h"

#include <QStringList>
#include <climits>

#include "midi_file.h"
#include "works/midi/midi_constants.h"
#include "works/midi/sung_line_builder.h"
#include "works/project/project_limits.h"

namespace cantiva {

namespace {

// File ticks to song ticks, in 64 bits; nullopt when the result leaves the song's range.
class TickScale {
 public:
  // The clip tempo stays empty outside clip mode or when no first tempo is given; then only the
  // resolution is converted.
  TickScale(int division, const MidiPlacement& placement)
      : division_(division), clip_bpm_(placement.clip ? placement.first_bpm : std::nullopt) {}

  std::optional<int> operator()(int file_ticks) const {
    // With a division of 960, file tick 1920 becomes 1920 * 480 / 960 = 960. In clip mode with a
    // first tempo of 90 BPM, that becomes 90 / 120 * 960 = 720. Fractions are cut off. The
    // division must not be 0, which ReadMidiProject checks before building the scale.
    int64_t ticks = int64_t{file_ticks} * midi::kExportTicksPerQuarter / division_;
    if (clip_bpm_) {
      ticks = static_cast<int64_t>(static_cast<double>(*clip_bpm_) / midi::kClipSourceBpm *
                                   static_cast<double>(ticks));
    }
    if (ticks < INT_MIN || ticks > INT_MAX) return std::nullopt;
    return static_cast<int>(ticks);
  }

 private:
  int division_;
  std::optional<float> clip_bpm_;
};

// Holds a track's result until the lengths of the other tracks are checked too.
struct TrackLine {
  QList<std::shared_ptr<Note>> notes;
  QString name;
  // The pattern's length in ticks, once the line is complete.
  int64_t length = 0;
};

QString TooMany(const char* what, int64_t limit) {
  return QString::fromUtf8("%1数超过%2").arg(QString::fromUtf8(what)).arg(limit);
}

// Filled by position, so the order has to stay tracks, events, tempos, note-ons per track.
constexpr smf::ReadLimits kReadLimits{kMaxMidiTracks, kMaxMidiEvents, kMaxMidiTempos,
                                      kMaxMidiTrackNoteOns};

// What the user is told about the count a file passed.
QString Refusal(smf::PassedLimit passed) {
  switch (passed) {
    case smf::PassedLimit::kTracks:
      return TooMany("音轨", kMaxMidiTracks);
    case smf::PassedLimit::kEvents:
      return TooMany("事件", kMaxMidiEvents);
    case smf::PassedLimit::kTempos:
      return TooMany("速度变化", kMaxMidiTempos);
    case smf::PassedLimit::kTrackNoteOns:
      return TooMany("一条音轨的音符", kMaxMidiTrackNoteOns);
    case smf::PassedLimit::kNone:
      break;
  }
  return QString();
}

// One track's events: tempos go to the project, the rest shapes the sung line.
std::optional<TrackLine> ReadTrack(const smf::MidiEventList& events, const TickScale& scale,
                                   MidiProject& project) {
  SungLineBuilder line;
  QStringList lyrics;
  TrackLine result;
  bool named = false;
  for (int i = 0; i < events.getEventCount(); ++i) {
    const smf::MidiEvent& event = events[i];
    const auto tick = scale(event.tick);
    // Durations come from the note pairs, so linkNotePairs() must have run before this.
    const auto length = scale(event.getTickDuration());
    // One event out of range gives up the whole import, not just its track.
    if (!tick || !length) return std::nullopt;
    if (event.isTempo()) {
      project.tempos.append(
          std::make_shared<Tempo>(*tick, static_cast<float>(event.getTempoBPM())));
    } else if (event.isTrackName()) {
      // The flag decides, not the text: an empty first name still counts and keeps a later one
      // out.
      if (!named) result.name = QString::fromStdString(event.getMetaContent());
      named = true;
    } else if (event.isLyricText()) {
      lyrics.append(QString::fromStdString(event.getMetaContent()));
    } else if (event.isNoteOn()) {
      line.NoteOn(*tick, event.getKeyNumber(), *length);
    } else if (event.isNoteOff()) {
      line.Release(*tick, event.getKeyNumber(), *length);
    }
  }
  // Lyrics are handed over only at the end, when the track's notes and texts have all been seen.
  result.notes = line.Finish(lyrics);
  return result;
}

// A clip whose window is empty or reversed is placed like an ordinary import, although TickScale
// still applies the clip tempo.
bool Clipped(const MidiPlacement& placement) {
  return placement.clip && placement.start < placement.end;
}

// The pattern's length: the clip window, or the greatest note end but at least a quarter.
int64_t PatternLength(const QList<std::shared_ptr<Note>>& notes, const MidiPlacement& placement) {
  if (Clipped(placement)) return int64_t{placement.end} - placement.start;
  // A single note of 120 ticks at position 0 gives 480; one of 480 ticks at 960 gives 1440.
  int64_t length = midi::kMinImportedPatternLength;
  for (const auto& note : notes) length = std::max(length, int64_t{note->pos()} + note->dur());
  return length;
}

std::shared_ptr<SingPattern> MakePattern(const QList<std::shared_ptr<Note>>& notes,
                                         const MidiPlacement& placement, int length) {
  if (!Clipped(placement)) {
    auto pattern = std::make_shared<SingPattern>(placement.pos, length);
    for (const auto& note : notes) pattern->AddNote(note);
    return pattern;
  }
  auto pattern = std::make_shared<SingPattern>(placement.start, length);
  for (const auto& note : notes) {
    // With pos 1000 and a window of 1200 to 3000, a note at 300 lasting 480 covers 1300 to 1780
    // and is kept at position 100. A note at 100 would start at 1100 and is dropped.
    const int64_t start = int64_t{placement.pos} + note->pos();
    if (start < placement.start || start + note->dur() > placement.end) continue;
    note->set_pos(static_cast<int>(start - placement.start));
    pattern->AddNote(note);
  }
  // May hold no notes when none fits the window; it is still returned, so patterns and track names
  // stay paired.
  return pattern;
}

}  // namespace

std::shared_ptr<MidiProject> ReadMidiProject(const QByteArray& bytes,
                                             const MidiPlacement& placement, QString* refusal) {
  // The counts are checked while the file is parsed, so a file past them costs no more than
  // the limits allow.
  smf::MidiFile file(reinterpret_cast<const uint8_t*>(bytes.constData()),
                     static_cast<size_t>(bytes.size()), kReadLimits);
  // Tested before the general status, so that the user learns which count was passed; the failures
  // below leave the refusal text untouched.
  if (file.passedLimit() != smf::PassedLimit::kNone) {
    if (refusal != nullptr) *refusal = Refusal(file.passedLimit());
    return nullptr;
  }
  if (!file.status() || file.getTicksPerQuarterNote() <= 0) return nullptr;
  file.linkNotePairs();
  const TickScale scale(file.getTicksPerQuarterNote(), placement);
  auto project = std::make_shared<MidiProject>();
  QList<TrackLine> lines;
  int64_t curve_ticks = 0;
  for (int track = 0; track < file.getTrackCount(); ++track) {
    auto line = ReadTrack(file[track], scale, *project);
    if (!line) return nullptr;
    // Tempos of a track without notes are already in the project by now, so a pure tempo track
    // still counts.
    if (line->notes.isEmpty()) continue;
    line->length = PatternLength(line->notes, placement);
    curve_ticks += line->length;
    // Every tick of a pattern holds its curves, so the lengths are checked before any curve is
    // allocated.
    const char* too_long = line->length > kMaxPatternTicks    ? "一条音轨的时长超过上限"
                           : curve_ticks > kMaxSongCurveTicks ? "音轨的总时长超过上限"
                                                              : nullptr;
    if (too_long != nullptr) {
      if (refusal != nullptr) *refusal = QString::fromUtf8(too_long);
      return nullptr;
    }
    lines.append(std::move(*line));
  }
  // Pattern and name are appended together, which keeps their indexes equal even though tracks
  // without notes were skipped.
  for (const TrackLine& line : lines) {
    project->patterns.append(MakePattern(line.notes, placement, static_cast<int>(line.length)));
    project->track_names.append(line.name);
  }
  return project;
}

}  // namespace cantiva
