#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>

namespace AeaQt {

enum class HttpMethod { Get, Post };

// One named part of a multipart form body: a file streamed from disk, or a short text.
struct FormPart {
  static FormPart File(const QString& path) { return FormPart{path, {}}; }
  static FormPart Text(const QByteArray& bytes) { return FormPart{{}, bytes}; }

  bool is_file() const { return !file_path.isEmpty(); }

  QString file_path;
  QByteArray text;
};

// Everything a request builder has collected before it is sent.
struct HttpRequestSpec {
  HttpMethod method = HttpMethod::Get;
  QUrl url;
  // No time limit when 0 or less.
  int timeout_ms = 0;
  QList<QPair<QByteArray, QByteArray>> headers;
  QMap<QNetworkRequest::Attribute, QVariant> attributes;
  QByteArray body;
  // Sent as multipart/form-data when not empty; the parts follow the order of their names.
  QMap<QString, FormPart> multipart;
  // Download mode: the body goes into this file instead of the reply signals.
  QString download_path;
  bool resume = false;
};

}  // namespace AeaQt
