#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace cantiva {

// The texts of a row in the home page's work lists and the material rows.

// Whole seconds as minutes:seconds, each at least two digits; the minutes are not capped.
QString SecondsToMinSecText(int seconds);

// How long ago |time| was, seen at |now|: "刚刚", seconds, minutes or hours ago on the same
// day, else the date as "MM-dd". A time later today counts as now.
QString FormatRelativeTime(const QDateTime& time, const QDateTime& now);

// At most three names joined with "、", followed by "等" when there are more.
QString JoinSingerNames(const QList<QString>& names);

}  // namespace cantiva
