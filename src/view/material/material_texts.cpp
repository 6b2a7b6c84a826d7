/*
 * Turns the values of a material into row texts and decides whether a record matches the search.
 * MatchesSearch compares numbers in their text form, the tempo through TempoText, so the user
 * finds what the row displays. The functions keep no state and only read the record.
 */
#include "view/material/material_texts.h"

#include <QStringList>
#include <algorithm>

#include "models/network/material_data.h"
#include "view/common/util/work_row_texts.h"

namespace cantiva::material_texts {

namespace {

constexpr int kTempoDigits = 6;
// The same type words the presenter splits the lists by.
constexpr char kAccompaniment[] = "beat";
constexpr char kRhythmPattern[] = "flow";

}  // namespace

QString TempoText(float bpm) { return QString::number(bpm, 'g', kTempoDigits); }

QString TimeSignatureText(const MaterialData& record) {
  return QStringLiteral("%1/%2").arg(record.getBeatX()).arg(record.getBeatY());
}

QString SegmentsText(const MaterialData& record) {
  QStringList counts;
  for (int count : record.getSegments()) counts << QString::number(count);
  return counts.join(QLatin1Char(','));
}

// The cast drops the fraction instead of rounding, so 59.9 s shows 59 seconds.
QString DurationText(float seconds) { return SecondsToMinSecText(static_cast<int>(seconds)); }

bool MatchesSearch(const MaterialData& record, const QString& text) {
  // An empty text is contained in any title, so clearing the search brings the rows back.
  if (record.getTitle().contains(text, Qt::CaseInsensitive)) return true;
  if (TempoText(record.getBpm()).contains(text)) return true;
  if (record.getType() == kAccompaniment) {
    // The two numbers are compared one by one, so "3" finds a 3/4 record.
    return QString::number(record.getBeatX()).contains(text) ||
           QString::number(record.getBeatY()).contains(text) ||
           record.getTone().contains(text, Qt::CaseInsensitive) ||
           record.getStyle().contains(text, Qt::CaseInsensitive) ||
           record.getAuthor().contains(text, Qt::CaseInsensitive);
  }
  if (record.getType() == kRhythmPattern) {
    const QList<int>& segments = record.getSegments();
    return QString::number(record.getBars()).contains(text) ||
           std::any_of(segments.begin(), segments.end(),
                       [&text](int count) { return QString::number(count).contains(text); });
  }
  // Records of other types can match by title or tempo only.
  return false;
}

}  // namespace cantiva::material_texts
