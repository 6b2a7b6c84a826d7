#include "works/project/legacy_project_mapping.h"

#include <glog/logging.h>

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSharedPointer>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "util/pinyin/pinyin.h"
#include "works/bean/temp_work_center.h"
#include "works/bean/track/sing_track.h"
#include "works/project/curve_nodes.h"
#include "works/project/parallel_for_each_index.h"
#include "works/project/project_file_manager.h"
#include "works/project/project_limits.h"
#include "works/project/score_import_constants.h"

namespace cantiva {

namespace {

constexpr int kLoopEnd = 7680;
// The legacy tool numbers its keys one octave above ours.
constexpr int kKeyOffset = 12;
// Legacy pitch values are key rows times 100, eleven rows above ours.
constexpr float kPitchScale = 100.0f;
constexpr float kPitchOffset = 11.0f;
constexpr int kSingingTrackKind = 0;
const char kSlur[] = "-";
const char kLyricSubstitute[] = "啦";
const char kNoKey[] = "-";
// Every imported pattern starts at the song's start.
constexpr int kPatternStart = 0;
// Threads that make the patterns' curves at most; each pattern is a few megabytes of curve,
// so a few threads are enough to keep the memory busy.
constexpr unsigned kMaxCurveMakerThreads = 4;

[[noreturn]] void Fail() { throw WorksParseError(WorksParseError::kProtoParseFailed); }

bool FitsInt(int64_t value) {
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

QSharedPointer<const Brisk::CvSingingTrack> AsSinging(
    const QSharedPointer<Brisk::CvITrack>& track) {
  if (track.isNull() || track->type() != kSingingTrackKind) return {};
  return qSharedPointerDynamicCast<const Brisk::CvSingingTrack>(track);
}

// The notes of a singing track that the song takes: those without a head tag, less those
// that end beyond the longest pattern or outside the integers, which are dropped with a log
// line rather than making the whole file unreadable.
QList<Brisk::CvNote> ImportedNotes(const Brisk::CvSingingTrack& track) {
  QList<Brisk::CvNote> notes;
  for (const Brisk::CvNote& note : track.noteList) {
    if (note.headTag != 0) continue;
    const int64_t end = int64_t{note.startPos} + note.widthPos;
    if (end > kMaxPatternTicks || !FitsInt(end)) {
      LOG(WARNING) << "Legacy note beyond the song length dropped: start " << note.startPos
                   << ", width " << note.widthPos;
      continue;
    }
    notes.append(note);
  }
  return notes;
}

// Where a track's clip must reach: the end of its last note in list order, head tag or not.
// Only when that end lies beyond the longest pattern or outside the integers does the last note
// the song takes decide, so that such a file still opens with its other notes.
int64_t LastNoteEnd(const Brisk::CvSingingTrack& track, const QList<Brisk::CvNote>& imported) {
  if (track.noteList.isEmpty()) return 0;
  const Brisk::CvNote& last = track.noteList.last();
  const int64_t end = int64_t{last.startPos} + last.widthPos;
  if (end <= kMaxPatternTicks && FitsInt(end)) return end;
  const int64_t kept_end =
      imported.isEmpty() ? 0 : int64_t{imported.last().startPos} + imported.last().widthPos;
  LOG(WARNING) << "Legacy track's last note ends beyond the song length, at " << end
               << "; its clip ends with the last note kept, at " << kept_end;
  return kept_end;
}

// A singing track of the legacy song with what the song takes of it.
struct SingingTrackPlan {
  QSharedPointer<const Brisk::CvSingingTrack> track;
  QList<Brisk::CvNote> notes;
  // The furthest last-note end among this track and all singing tracks before it.
  int pattern_length = 0;
};

// Checked here, before any pattern is made, because a pattern keeps three floats per tick.
QList<SingingTrackPlan> PlanSingingTracks(const Brisk::CvAppModel& model) {
  QList<SingingTrackPlan> plans;
  int64_t furthest = 0;
  int64_t song_ticks = 0;
  for (const auto& track : model.trackList) {
    const auto singing = AsSinging(track);
    if (singing.isNull()) continue;
    SingingTrackPlan plan{singing, ImportedNotes(*singing)};
    furthest = std::max(furthest, LastNoteEnd(*singing, plan.notes));
    song_ticks += furthest;
    if (song_ticks > kMaxSongCurveTicks) Fail();
    plan.pattern_length = static_cast<int>(furthest);
    plans.append(plan);
  }
  return plans;
}

QString ChineseLyric(const QString& legacy_lyric) {
  static const QRegularExpression kNotHan(QStringLiteral("[^\\p{Script=Han}]"));
  QString lyric = legacy_lyric;
  lyric.remove(kNotHan);
  return lyric.isEmpty() ? QString::fromUtf8(kLyricSubstitute) : lyric;
}

// The lyric and reading a note takes for a legacy lyric. A song repeats few lyrics many
// times, so each distinct one is worked out once per import.
class LyricReadings {
 public:
  struct Reading {
    QString lyric;
    QString pronouncing;
  };

  const Reading& Of(const QString& legacy_lyric) {
    auto found = readings_.constFind(legacy_lyric);
    if (found == readings_.constEnd())
      found = readings_.insert(legacy_lyric, ReadingOf(legacy_lyric));
    return found.value();
  }

 private:
  static Reading ReadingOf(const QString& legacy_lyric) {
    if (legacy_lyric == QLatin1String(kSlur)) {
      return {QString::fromLatin1(kSlur), QString::fromLatin1(kSlur)};
    }
    const QString lyric = ChineseLyric(legacy_lyric);
    return {lyric, QString::fromUtf8(Pinyin::ToPinyin(lyric))};
  }

  QHash<QString, Reading> readings_;
};

std::shared_ptr<Note> MakeNote(const Brisk::CvNote& legacy, LyricReadings& readings) {
  const int64_t key = int64_t{legacy.keyIndex} - kKeyOffset;
  if (!FitsInt(key)) Fail();
  auto note = std::make_shared<Note>(legacy.startPos, legacy.widthPos, static_cast<int>(key));
  const LyricReadings::Reading& reading = readings.Of(legacy.lyric);
  note->set_lyric(reading.lyric);
  note->set_pronouncing(reading.pronouncing);
  return note;
}

// Reads the lyrics as one text, so a character takes the reading of the word it is in. When
// a note holds several characters the syllables cannot be matched to the notes, and each
// note keeps the reading of its own lyric.
void ReadLyricsAsOneText(SingPattern& pattern) {
  const QList<QByteArray> syllables = Pinyin::Translate(pattern.GetLyrics(0, false));
  if (syllables.size() != pattern.NoteCount()) return;
  for (int i = 0; i < pattern.NoteCount(); ++i) {
    pattern.GetNote(i)->set_pronouncing(QString::fromUtf8(syllables[i]));
  }
}

// "(position, value)" for every node, the value with six decimals, nothing in between.
std::string DescribeNodes(const std::vector<CurveNode>& nodes) {
  QString described;
  for (const CurveNode& node : nodes) {
    described += QStringLiteral("(%1, %2)").arg(node.pos()).arg(node.value(), 0, 'f', 6);
  }
  return described.toStdString();
}

// The curves of a pattern of |pattern_length| ticks with the pitch edits |pitch| written in.
std::shared_ptr<CurveContainer> MakeCurves(int pattern_length,
                                           const std::vector<CurveNode>& pitch) {
  auto curves = std::make_shared<CurveContainer>(pattern_length + 1);
  WriteCurveNodes(pitch, kPatternStart, curves->Curve(static_cast<int>(CurveType::kPitch)));
  return curves;
}

class LegacyWorkBuilder {
 public:
  explicit LegacyWorkBuilder(const Brisk::CvAppModel& model) : model_(model) {}

  std::shared_ptr<Work> Build() {
    const QList<SingingTrackPlan> plans = PlanSingingTracks(model_);
    work_ = std::make_shared<Work>();
    ReadSongSettings();
    std::vector<std::vector<CurveNode>> pitch(plans.size());
    for (qsizetype i = 0; i < plans.size(); ++i) pitch[i] = PitchEdits(*plans[i].track);
    // The curves are most of the song's memory and nothing but their own track's pitch
    // edits go into them, so they are made on a few threads; everything that takes ids or
    // shared tables stays on this one, in track order.
    std::vector<std::shared_ptr<CurveContainer>> curves(plans.size());
    ForEachIndexInParallel(curves.size(), kMaxCurveMakerThreads, [&](size_t i) {
      curves[i] = MakeCurves(plans[i].pattern_length, pitch[i]);
    });
    for (qsizetype i = 0; i < plans.size(); ++i) {
      ReadSingingTrack(plans[i], pitch[i], std::move(curves[i]));
    }
    work_->set_duration((plans.isEmpty() ? 0 : plans.last().pattern_length) + kSongEndMargin);
    return work_;
  }

 private:
  void ReadSongSettings() {
    for (const Brisk::CvSongTempo& tempo : model_.tempoList) {
      LOG(INFO) << tempo.pos << ", " << tempo.tempo;
      work_->AddTempo(tempo.pos, static_cast<float>(tempo.tempo) / 100.0f);
    }
    for (const Brisk::CvSongBeat& beat : model_.beatList) {
      work_->AddBeat(beat.barIndex, beat.x, beat.y);
    }
    work_->AddTone(0, QString::fromLatin1(kNoKey));
    work_->master().set_volume(1.0f);
    work_->set_loop_start(0);
    work_->set_loop_end(kLoopEnd);
  }

  void ReadSingingTrack(const SingingTrackPlan& plan, const std::vector<CurveNode>& pitch,
                        std::shared_ptr<CurveContainer> curves) {
    const Brisk::CvSingingTrack& legacy = *plan.track;
    auto track = std::make_shared<SingTrack>();
    track->set_singer_id(QString::fromLatin1(kImportedScoreSingerId));
    track->set_volume(static_cast<float>(legacy.volume));
    track->set_pan(static_cast<float>(legacy.pan));
    track->set_mute(legacy.mute);
    track->set_solo(legacy.solo);
    track->set_name(legacy.name);
    track->set_color(TempWorkCenter::instance()->GetWorkNxtColor(-1));

    auto pattern =
        std::make_shared<SingPattern>(kPatternStart, plan.pattern_length, std::move(curves));
    for (const Brisk::CvNote& note : plan.notes) pattern->AddNote(MakeNote(note, readings_));
    if (!pattern->IsEmpty()) ReadLyricsAsOneText(*pattern);
    // The text of every node is only built when it is logged.
    if (!legacy.editedPitchLine.isNull() && FLAGS_minloglevel <= google::GLOG_INFO) {
      LOG(INFO) << "Old project user pitch: " << DescribeNodes(pitch);
    }
    track->AddPattern(pattern);
    work_->MarkNotes(pattern);
    work_->AddTrack(track);
  }

  // Legacy pitch points count from the start of the first bar, which the legacy tool keeps
  // free as a count-in; points inside it are dropped.
  std::vector<CurveNode> PitchEdits(const Brisk::CvSingingTrack& legacy) const {
    std::vector<CurveNode> nodes;
    if (legacy.editedPitchLine.isNull()) return nodes;
    const int64_t count_in = FirstBarTicks();
    for (const Brisk::CvLineParamPoint& point : *legacy.editedPitchLine) {
      if (point.pos <= count_in) continue;
      const float value = static_cast<float>(point.value) / kPitchScale - kPitchOffset;
      nodes.push_back({static_cast<int32_t>(point.pos - count_in), value < 0.0f ? -1.0f : value});
    }
    return nodes;
  }

  // The song keeps only time signatures it can count bars with, so the first one has a
  // numerator and denominator of at least 1; a song without one counts as 4/4, as the bar
  // arithmetic does.
  int64_t FirstBarTicks() const {
    if (work_->BeatSize() == 0) return kTicksPerWholeNote;
    const auto beat = work_->GetBeatByIndex(0);
    return int64_t{beat->x()} * (kTicksPerWholeNote / beat->y());
  }

  const Brisk::CvAppModel& model_;
  std::shared_ptr<Work> work_;
  LyricReadings readings_;
};

}  // namespace

std::shared_ptr<Work> WorkFromLegacyModel(const Brisk::CvAppModel& model) {
  return LegacyWorkBuilder(model).Build();
}

}  // namespace cantiva
