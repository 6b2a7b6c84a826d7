/*
 * Builds a song of one track and one pattern from a JSON score. ParseScore decodes the bytes and
 * runs ScoreBuilder::Build inside GuardedRead, so any step of the builder can call Fail and the
 * caller gets null and a code. Build first fixes tempo, beat and tick unit, since note positions
 * are scaled by that unit, then adds the sorted notes, fills in missing readings and finally fits
 * the pattern and song lengths.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "util/pinyin/pinyin.h"
#include "util/pitch_util.h"
#include "works/bean/track/sing_track.h"
#include "works/project/guarded_read.h"
#include "works/project/project_count_limits.h"
#include "works/project/project_file_manager.h"
#include "works/project/project_limits.h"
#include "works/project/score_import_constants.h"

namespace cantiva {

namespace {

const char kTrackColor[] = "#EC8E59";
const char kLyricSubstitute[] = "啦";
const char kPronunciationSubstitute[] = "la";
const char kSlur[] = "-";

// Meant for code running under GuardedRead, which turns the throw into a null song and this code.
[[noreturn]] void Fail(int32_t code) { throw WorksParseError(code); }

double Number(const QJsonObject& object, const char* key, double fallback) {
  const QJsonValue value = object.value(QLatin1String(key));
  return value.isDouble() ? value.toDouble() : fallback;
}

// A number with a fraction counts as absent: 3.5 gives the fallback, not 3.
int Integer(const QJsonObject& object, const char* key, int fallback) {
  return object.value(QLatin1String(key)).toInt(fallback);
}

QString Text(const QJsonObject& object, const char* key, const QString& fallback) {
  const QJsonValue value = object.value(QLatin1String(key));
  return value.isString() ? value.toString() : fallback;
}

// Score units become ticks; a value that no pattern could hold is damage, not a length.
int Ticks(double ticks) {
  // Written as a negated <= so that NaN fails too; a plain > would let it through to the int cast.
  if (!(std::fabs(ticks) <= static_cast<double>(kMaxPatternTicks))) {
    Fail(WorksParseError::kProtoParseFailed);
  }
  return static_cast<int>(ticks);
}

bool IsSingleChineseCharacter(const QString& text) {
  static const QRegularExpression kChinese(QStringLiteral("[一-龥]+$"));
  // size() counts UTF-16 units, so a character stored as a surrogate pair has size 2 and is
  // refused; an empty text fails the pattern's +.
  return text.size() < 2 && kChinese.match(text).hasMatch();
}

// Phrases and their notes merged into one list ordered by position (equal positions in no
// particular order).
QList<QJsonValue> SortedNotes(const QJsonArray& utterances) {
  QList<QJsonValue> notes;
  for (const QJsonValue& utterance : utterances) {
    // A phrase that is not an array reads as an empty one and adds nothing.
    for (const QJsonValue& note : utterance.toArray()) notes.append(note);
  }
  std::sort(notes.begin(), notes.end(), [](const QJsonValue& a, const QJsonValue& b) {
    return Number(a.toObject(), "position", 0) < Number(b.toObject(), "position", 0);
  });
  return notes;
}

// Serves one score: Build sets up the members that the private steps share. The score is held by
// reference and must outlive the builder.
class ScoreBuilder {
 public:
  explicit ScoreBuilder(const QJsonObject& score) : score_(score) {}

  std::shared_ptr<Work> Build() {
    work_ = std::make_shared<Work>();
    const float bpm = static_cast<float>(Number(score_, "bpm", 120));
    if (ProjectFileManager::CheckBpmInvalid(bpm)) Fail(WorksParseError::kBpmInvalid);
    work_->AddTempo(0, bpm);
    const int denominator =
        Text(score_, "beat_unit", QStringLiteral("quarter")) == QLatin1String("eighth") ? 8 : 4;
    const int beats = Integer(score_, "n_beats_one_measure", 1);
    // Bar arithmetic divides by the beats per bar.
    if (beats < 1) Fail(WorksParseError::kProtoParseFailed);
    work_->AddBeat(0, beats, denominator);
    work_->AddTone(0, Text(score_, "clef", QStringLiteral("C")) + QStringLiteral("大调"));
    // Has to be set before the duration below and AddNotes, which multiply by it. Were
    // kTicksPerQuarter 480, a quarter beat unit would give 120 ticks per score unit and an eighth
    // 60.
    unit_ = kTicksPerQuarter / denominator;
    const int64_t bars = Integer(score_, "n_measure", 12);
    // bars is 64-bit so the product of two large ints cannot overflow before Ticks checks the
    // range. Ticks accepts negative values, hence the separate test for a negative bar count.
    const int duration = Ticks(static_cast<double>(beats * bars) * unit_);
    if (duration < 0) Fail(WorksParseError::kProtoParseFailed);
    work_->set_duration(duration);

    const QJsonArray utterances = score_.value(QLatin1String("utterances")).toArray();
    if (utterances.isEmpty()) Fail(WorksParseError::kNoNote);
    auto track = std::make_shared<SingTrack>(QString::fromLatin1(kTrackColor),
                                             QString::fromLatin1(kImportedScoreSingerId));
    work_->AddTrack(track);
    pattern_ = std::make_shared<SingPattern>(0, duration);
    track->AddPattern(pattern_);

    AddNotes(SortedNotes(utterances));
    // A score made of rests alone gets this far without a note.
    if (pattern_->IsEmpty()) Fail(WorksParseError::kNoNote);
    if (pinyin_missing_) FillInPinyin();
    FitPatternToNotes();
    work_->MarkNotes(pattern_);
    return work_;
  }

 private:
  void AddNotes(const QList<QJsonValue>& notes) {
    if (notes.isEmpty()) return;
    // The first element, rest or not, lands on tick 0.
    const double base = Number(notes.first().toObject(), "position", 0) * unit_;
    for (const QJsonValue& value : notes) {
      const QJsonObject element = value.toObject();
      const QString pitch = Text(element, "pitch", QStringLiteral("C5"));
      if (pitch == QLatin1String("rest")) continue;
      const int index = pattern_->NoteCount();
      auto note = std::make_shared<Note>(Ticks(Number(element, "position", 0) * unit_ - base),
                                         Ticks(Number(element, "duration", 0) * unit_),
                                         PitchUtil::instance()->GetPitch(pitch));
      // The first sung note is never treated as a slur, as it has no note before it to continue.
      if (index > 0 && element.value(QLatin1String("is_slur")).toBool(false)) {
        note->set_lyric(QString::fromLatin1(kSlur));
        note->set_pronouncing(QString::fromLatin1(kSlur));
      } else {
        const QString text = Text(element, "text", QString());
        const QString lyric =
            IsSingleChineseCharacter(text) ? text : QString::fromUtf8(kLyricSubstitute);
        const QString pinyin = Text(element, "pinyin", QString());
        note->set_lyric(lyric);
        if (pinyin.isEmpty()) {
          // A placeholder that FillInPinyin recognises by its text and replaces.
          note->set_pronouncing(QString::fromLatin1(kPronunciationSubstitute));
          pinyin_missing_ = true;
        } else {
          note->set_pronouncing(pinyin);
        }
        lyrics_.insert(index, lyric);
      }
      pattern_->AddNote(note);
    }
  }

  // Reads the lyrics as one text, so a character takes the reading of the word it is in. A
  // character without a reading (or tables not loaded yet) keeps the substitute.
  void FillInPinyin() {
    QString joined;
    for (const QString& lyric : lyrics_) joined += lyric;
    const QList<QByteArray> syllables = Pinyin::Translate(joined);
    // Syllables are paired with lyrics by order alone, so unequal counts would shift readings onto
    // the wrong notes; every substitute stays instead.
    if (syllables.size() != lyrics_.size()) return;
    qsizetype k = 0;
    for (auto it = lyrics_.cbegin(); it != lyrics_.cend(); ++it, ++k) {
      // The map runs in ascending note index and has no entry for slurs: with note 1 slurred,
      // syllables 0 and 1 go to notes 0 and 2.
      const auto& note = pattern_->GetNote(it.key());
      if (!syllables[k].isEmpty() &&
          note->pronouncing() == QLatin1String(kPronunciationSubstitute)) {
        note->set_pronouncing(QString::fromUtf8(syllables[k]));
      }
    }
  }

  // Needs at least one note, which Build has checked. Lengths never shrink: a pattern of 5760
  // whose last note starts at 6000 and lasts 240 becomes 6240, and the song then reaches at least
  // kSongEndMargin past the pattern's end.
  void FitPatternToNotes() {
    const auto last = pattern_->GetNote(pattern_->NoteCount() - 1);
    const int length = Ticks(
        std::max<double>(pattern_->real_dur(), static_cast<double>(last->pos()) + last->dur()));
    pattern_->set_real_dur(length);
    pattern_->set_play_dur(length);
    work_->set_duration(
        std::max(work_->duration(), pattern_->real_pos() + pattern_->real_dur() + kSongEndMargin));
  }

  const QJsonObject& score_;
  std::shared_ptr<Work> work_;
  std::shared_ptr<SingPattern> pattern_;
  int unit_ = 120;
  bool pinyin_missing_ = false;
  // The lyric of every note that is not slurred, by note index.
  QMap<int, QString> lyrics_;
};

}  // namespace

std::shared_ptr<Work> ProjectFileManager::ParseScore(const QByteArray& bytes,
                                                     WorksParseError* error) const {
  auto work = GuardedRead(error, [&] {
    QJsonParseError parse_error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse_error);
    if (parse_error.error != QJsonParseError::NoError || !document.isObject()) {
      Fail(WorksParseError::kJsonParseFailed);
    }
    const QJsonObject score = document.object();
    auto built = ScoreBuilder(score).Build();
    // Kept inside the guard, so a WorksParseError thrown here also reaches the caller as a code.
    if (built) CheckSongCounts(*built);
    return built;
  });
  if (work && error != nullptr) error->set_code(WorksParseError::kNoError);
  return work;
}

std::shared_ptr<Work> ProjectFileManager::ParseScoreFromString(const std::string& text,
                                                               WorksParseError* error) const {
  // The explicit size keeps a zero byte inside the text from ending it early.
  return ParseScore(QByteArray(text.data(), static_cast<qsizetype>(text.size())), error);
}

}  // namespace cantiva
