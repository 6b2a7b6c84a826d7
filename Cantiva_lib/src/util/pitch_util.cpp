/*
 * Keeps the note table in memory behind a mutex, so that it can be reloaded while other threads
 * look up keys.
 */
#include "util/pitch_util.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "util/single_instance.h"

DEFINE_string(pitch_table_path_client, ":/json/pitch_table", "Pitch table");
DEFINE_string(pitch_table_path, "src/resources/json/pitch_table_new.json", "Pitch table");

namespace cantiva {

PitchUtil* PitchUtil::instance() { return SingleInstance<PitchUtil>::Get(); }

PitchUtil::PitchUtil() { Init(); }

void PitchUtil::Init() {
  QFile file(QString::fromStdString(FLAGS_pitch_table_path_client));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  // Reading and parsing happen before the lock is taken, so a lookup waits only for the finished
  // table to be moved in.
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
  QVariantMap table = document.isObject() ? document.object().toVariantMap() : QVariantMap();
  std::lock_guard lock(mutex_);
  pitch_table_ = std::move(table);
}

int PitchUtil::GetPitch(const QString& name) const {
  // A name without "/" is its own first section, so "C4" stays "C4".
  const QString key = name.section('/', 0, 0);
  std::lock_guard lock(mutex_);
  return pitch_table_.value(key).toInt();
}

}  // namespace cantiva
