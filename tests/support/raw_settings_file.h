#pragma once

#include <QList>
#include <QString>

namespace cantiva::test {

// One line of a settings file as a hand or a broken disk leaves it: the text is written as it
// stands, unquoted, so "a, b" reads back as a list and "" as an empty value.
struct RawSetting {
  QString group;
  QString key;
  QString text;
};

// Replaces the file at `path` with these lines, grouped by their group in first-seen order.
bool WriteRawSettings(const QString& path, const QList<RawSetting>& settings);

}  // namespace cantiva::test
