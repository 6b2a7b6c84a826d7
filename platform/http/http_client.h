#pragma once

#include <QNetworkAccessManager>
#include <QString>

#include "http_request.h"

namespace AeaQt {

// The network access manager that requests are built on. Its replies, the responses and
// every callback live on the thread that owns the client.
class HttpClient : public QNetworkAccessManager {
  Q_OBJECT

 public:
  using QNetworkAccessManager::QNetworkAccessManager;

  HttpRequest get(const QString& url);
  HttpRequest post(const QString& url);
};

}  // namespace AeaQt
