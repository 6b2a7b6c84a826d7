#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <utility>

#include "ai/data/quantified_score.h"

namespace cantiva::test {

// One syllable of a hand-made score: its lyric ("" for a silence) and length in seconds.
struct SyllableFields {
  QString lyric;
  double seconds;
};

// A score of one-note syllables from `start` (seconds), sung at key 60 with pinyin "la".
std::shared_ptr<QuantifiedScore> MakeScore(double start, const QList<SyllableFields>& syllables);

// `count` sung syllables of `seconds` each.
QList<SyllableFields> SungSyllables(int count, double seconds);

}  // namespace cantiva::test
