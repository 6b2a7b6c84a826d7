#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

#include "http_message.h"

namespace cantiva::app_service {

// A scripted answer for the paths that begin with its key.
struct PathScript {
  // 0 keeps the route's own status.
  int status = 0;
  // Replaces the route's body when present (a JSON value is written as JSON text).
  std::optional<QByteArray> body;
  int delay_ms = 0;
  // When 0 or more, a request without a "Range" header is cut off after this many bytes.
  qint64 cut_unranged_after_bytes = -1;
};

// The service's configuration file, read again whenever it has changed, so a test can
// rewrite it between requests. Layout (every section optional):
//   "users":   [{"tunevale_access_token", "tunevale_refresh_token", "refreshed_access_token",
//                "refreshed_refresh_token", "access_token", "refresh_token", "user",
//                "singers", "chatters"}]; "/union/login/?redirect=<address>" sends a
//                browser to <address>/?token=..&refresh=.. with the first user's platform pair
//                (a loopback http address only)
//   "chat":    the reply of /chatter/chat;   "feedback": the reply of /report/feedback
//   "update":  the reply of /version/update; "servers":  the list of /admin/user/singer
//   "sounds":  the list of /union/sounds;    "tasks":    {file_hash: status reply of /utils/}
//   "open_api": {"public_key_file", "anonymous_access_token", "qr_code_url", "uni_key",
//                "qr_results": {key: "data" object, or a list of them answered poll by poll
//                since the key was issued, the last repeated}}
//   "files_dir": the folder served under /files/
//   "uploads_dir": the folder where /diag/upload keeps each uploaded file by its file name
// Relative file and folder paths are taken from the configuration file's folder. In a JSON
// reply, "${service}" stands for the service's own address ("http://" and the request's Host).
//   "script":  {path prefix: {"status", "body", "delay_ms", "cut_unranged_after_bytes"}}
class ServiceConfig {
 public:
  explicit ServiceConfig(QString path) : path_(std::move(path)) {}

  // The configuration as it is now; an empty object when the file is missing or broken.
  const QJsonObject& Current();
  // |path| as given when absolute, else taken from the configuration file's folder.
  QString Resolve(const QString& path) const;
  // The script of the longest key that begins |path|, if any.
  std::optional<PathScript> ScriptFor(const QString& path);

 private:
  QString path_;
  QByteArray loaded_bytes_;
  QJsonObject root_;
};

}  // namespace cantiva::app_service
