/*
 * Builds small scores for the tests from plain lyric and length pairs, laid end to end from a
 * start time.
 */
#include "score_fixture.h"

namespace cantiva::test {

std::shared_ptr<QuantifiedScore> MakeScore(double start, const QList<SyllableFields>& syllables) {
  auto score = std::make_shared<QuantifiedScore>();
  score->start_time_ = start;
  for (const auto& fields : syllables) {
    auto syllable = std::make_shared<QuantifiedSyllable>();
    // A silence is a note with key 0 and no pinyin, not a missing note, so every syllable has a
    // front note.
    const bool silence = fields.lyric.isEmpty();
    syllable->notes_.append(
        std::make_shared<QuantifiedNote>(silence ? 0 : 60, fields.seconds, fields.lyric,
                                         silence ? QString() : QStringLiteral("la")));
    score->syllables_.append(syllable);
  }
  return score;
}

QList<SyllableFields> SungSyllables(int count, double seconds) {
  QList<SyllableFields> result;
  // Lyrics count from 1, so a test can tell by its number which syllable landed where.
  for (int i = 0; i < count; ++i) result.append({QString::number(i + 1), seconds});
  return result;
}

}  // namespace cantiva::test
