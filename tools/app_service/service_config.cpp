/*
 * Reads a JSON configuration afresh for each query and parses it only when its bytes differ from
 * the last read. ScriptFor goes through Current, so it sees edits made between requests.
 */
#include "service_config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace cantiva::app_service {

// The reference points at root_, whose content a later call may replace; copy what must last.
const QJsonObject& ServiceConfig::Current() {
  QFile file(path_);
  // An unreadable file counts as empty, so the earlier configuration is dropped, not kept.
  const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  if (bytes != loaded_bytes_) {
    loaded_bytes_ = bytes;
    root_ = QJsonDocument::fromJson(bytes).object();
  }
  return root_;
}

QString ServiceConfig::Resolve(const QString& path) const {
  // An empty path stays empty; resolving it would yield the configuration folder itself.
  if (path.isEmpty()) return path;
  return QFileInfo(path_).dir().absoluteFilePath(path);
}

std::optional<PathScript> ServiceConfig::ScriptFor(const QString& path) {
  const QJsonObject scripts = Current().value("script").toObject();
  QString best;
  for (const QString& prefix : scripts.keys()) {
    // The longest prefix wins: for "/a/b/c", "/a/b" beats "/a". An empty key never matches.
    if (path.startsWith(prefix) && prefix.size() > best.size()) best = prefix;
  }
  if (best.isEmpty()) return std::nullopt;
  const QJsonObject entry = scripts.value(best).toObject();
  PathScript script;
  script.status = entry.value("status").toInt(0);
  script.delay_ms = entry.value("delay_ms").toInt(0);
  script.cut_unranged_after_bytes =
      static_cast<qint64>(entry.value("cut_unranged_after_bytes").toDouble(-1));
  // A number, boolean or null leaves the body unset, so the route's own is kept; an empty string
  // does replace it.
  const QJsonValue body = entry.value("body");
  if (body.isString()) {
    script.body = body.toString().toUtf8();
  } else if (body.isObject()) {
    script.body = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
  } else if (body.isArray()) {
    script.body = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
  }
  return script;
}

}  // namespace cantiva::app_service
