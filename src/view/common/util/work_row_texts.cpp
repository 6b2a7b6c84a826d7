/*
 * Builds the short row texts with plain integer arithmetic, dropping remainders instead of
 * rounding.
 */
#include "view/common/util/work_row_texts.h"

namespace cantiva {

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kShownSingers = 3;
constexpr char kSingerSeparator[] = "、";

QString TwoDigits(int value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); }

}  // namespace

QString SecondsToMinSecText(int seconds) {
  const int minutes = seconds / kSecondsPerMinute;
  // 3725 seconds give 62 minutes and 3725 - 3720 = 5 seconds, so "62:05".
  return TwoDigits(minutes) + QLatin1Char(':') + TwoDigits(seconds - minutes * kSecondsPerMinute);
}

QString FormatRelativeTime(const QDateTime& time, const QDateTime& now) {
  // Calendar days count here, not spans of 24 hours: 23:59 seen at 00:01 already shows as a date.
  if (time.date().daysTo(now.date()) > 0) return time.toString(QStringLiteral("MM-dd"));
  const int seconds = time.time().secsTo(now.time());
  // The largest unit that fits wins: 7199 seconds show as 1 hour, 3599 as 59 minutes.
  if (seconds >= kSecondsPerHour) {
    return QString::number(seconds / kSecondsPerHour) + QString::fromUtf8("小时前");
  }
  if (seconds >= kSecondsPerMinute) {
    return QString::number(seconds / kSecondsPerMinute) + QString::fromUtf8("分钟前");
  }
  if (seconds > 0) return QString::number(seconds) + QString::fromUtf8("秒前");
  return QString::fromUtf8("刚刚");
}

QString JoinSingerNames(const QList<QString>& names) {
  const QString separator = QString::fromUtf8(kSingerSeparator);
  // mid stops at the end of the list, so shorter and empty lists need no case of their own.
  QString text = names.mid(0, kShownSingers).join(separator);
  if (names.size() > kShownSingers) text += QString::fromUtf8("等");
  return text;
}

}  // namespace cantiva
