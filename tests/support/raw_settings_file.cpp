/*
 * Turns a list of raw lines into INI text with one section for each distinct group, then swaps it
 * in for the old file as a whole, so a failed write leaves the former file untouched.
 */
#include "raw_settings_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace cantiva::test {

namespace {

// The INI form of a key: the settings reader takes "%20" for a blank.
QString StoredKey(const QString& key) { return QString(key).replace(' ', "%20"); }

}  // namespace

bool WriteRawSettings(const QString& path, const QList<RawSetting>& settings) {
  QStringList groups;
  for (const RawSetting& setting : settings) {
    if (!groups.contains(setting.group)) groups.append(setting.group);
  }
  QString text;
  for (const QString& group : groups) {
    text += "[" + group + "]\n";
    for (const RawSetting& setting : settings) {
      if (setting.group == group) text += StoredKey(setting.key) + "=" + setting.text + "\n";
    }
    text += "\n";
  }
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // QSaveFile remembers a failed write and then makes commit() return false, so the result is not
  // checked here.
  file.write(text.toUtf8());
  return file.commit();
}

}  // namespace cantiva::test
