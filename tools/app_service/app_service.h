#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>

#include "http_message.h"
#include "request_record.h"
#include "service_config.h"

namespace cantiva::app_service {

struct ServiceOptions {
  quint16 port = 0;
  QString config_path;
  QString record_path;
  QString analytics_record_path;
};

// The application service's routes: each request is answered from the configuration,
// then the path's script may change its status, body, delay or cut it off; every request
// is recorded. A new route is one line in the table of the constructor.
class AppService {
 public:
  explicit AppService(const ServiceOptions& options);

  HttpReplyMessage Handle(const HttpRequestMessage& request);

 private:
  // |rest| is the decoded path after the route's prefix.
  using RouteHandler = std::function<HttpReplyMessage(const HttpRequestMessage& request,
                                                      const QString& rest, QJsonObject* note)>;
  struct Route {
    QByteArray method;
    QString prefix;
    RouteHandler handler;
  };

  HttpReplyMessage UnionRefresh(const QString& token);
  HttpReplyMessage UnionLogin(const QString& token);
  // The account login with the token in the path, or without one the browser's login page:
  // it sends the browser to the "redirect" address with the first user's platform pair.
  HttpReplyMessage UnionLogin(const HttpRequestMessage& request, const QString& token);
  HttpReplyMessage BrowserLogin(const HttpRequestMessage& request);
  HttpReplyMessage AccountRefresh(const HttpRequestMessage& request);
  HttpReplyMessage Chat(const HttpRequestMessage& request);
  HttpReplyMessage TaskStatus(const HttpRequestMessage& request);
  HttpReplyMessage OpenApi(const HttpRequestMessage& request, const QString& rest,
                           QJsonObject* note);
  // The configured answer to a QR poll of |key|: an object answers every poll; an array answers
  // poll by poll from the key's issue on, its last element repeated.
  QJsonObject QrPollAnswer(const QJsonObject& results, const QString& key);
  HttpReplyMessage ServeFile(const HttpRequestMessage& request, const QString& name);
  HttpReplyMessage Analytics(const HttpRequestMessage& request);
  // Keeps each uploaded file in the configured "uploads_dir" under its own plain name.
  HttpReplyMessage DiagUpload(const HttpRequestMessage& request, QJsonObject* note);
  // The configured reply |section|, or |fallback| when the configuration has none.
  HttpReplyMessage Section(const QString& section, const QJsonObject& fallback);
  // The configured user whose |key| equals |value|; empty when none.
  QJsonObject FindUser(const QStringList& keys, const QString& value);
  static void ApplyScript(const PathScript& script, HttpReplyMessage* reply);

  ServiceOptions options_;
  ServiceConfig config_;
  RequestRecord record_;
  QList<Route> routes_;
  // Polls of each QR key since it was last issued.
  QHash<QString, int> qr_polls_;
};

}  // namespace cantiva::app_service
