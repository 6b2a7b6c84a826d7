#pragma once

#include <QJsonObject>
#include <QString>

#include "http_message.h"

namespace cantiva::app_service {

// Appends one JSON line per request to a file, for tests and for looking at what the
// program sent. Multipart parts are listed with their headers, size and SHA-256.
class RequestRecord {
 public:
  // Records nothing when |path| is empty.
  explicit RequestRecord(QString path) : path_(std::move(path)) {}

  // The request as one JSON object; |extra| members are added to it.
  static QJsonObject Describe(const HttpRequestMessage& request, const QJsonObject& extra);
  void Append(const QJsonObject& line) const;

 private:
  QString path_;
};

// Appends text lines to a file (the analytics sink).
void AppendLines(const QString& path, const QByteArray& text);

}  // namespace cantiva::app_service
