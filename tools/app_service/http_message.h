#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QUrlQuery>
#include <optional>

namespace cantiva::app_service {

// One request as it came off the wire.
struct HttpRequestMessage {
  QByteArray method;
  // The path, percent-decoded, without the query.
  QString path;
  // The raw path as sent, still percent-encoded.
  QByteArray raw_path;
  QUrlQuery query;
  // Header names in lower case.
  QMap<QByteArray, QByteArray> headers;
  QByteArray body;

  QByteArray header(const QByteArray& lower_name) const { return headers.value(lower_name); }
};

// What the service answers.
struct HttpReplyMessage {
  int status = 200;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  // Held back this long before it is written.
  int delay_ms = 0;
  // When 0 or more, the connection is closed after this many body bytes.
  qint64 cut_after_bytes = -1;

  static HttpReplyMessage Json(const QByteArray& json, int status = 200);
  void AddHeader(const QByteArray& name, const QByteArray& value) { headers.append({name, value}); }
  // The status line, the headers (with Content-Length) and the blank line.
  QByteArray Head() const;
};

// Collects the bytes of one connection until a whole request has arrived. A head longer than
// kMaxHeadBytes, or a body announced longer than kMaxBodyBytes, is refused before it is held.
class RequestParser {
 public:
  static constexpr qsizetype kMaxHeadBytes = 64 * 1024;
  static constexpr qint64 kMaxBodyBytes = 64 * 1024 * 1024;

  enum class State { kIncomplete, kComplete, kMalformed, kHeadTooLarge, kBodyTooLarge };

  State Feed(const QByteArray& bytes);
  // The request once Feed() has answered kComplete.
  const HttpRequestMessage& request() const { return request_; }

 private:
  State ParseHead(qsizetype head_end);

  QByteArray buffer_;
  std::optional<qsizetype> body_start_;
  qsizetype content_length_ = 0;
  HttpRequestMessage request_;
};

}  // namespace cantiva::app_service
