/*
 * Parses one HTTP request from bytes that arrive in pieces, and builds the head of a reply. Feed()
 * gathers bytes until the blank line, has ParseHead() fill in the request, then waits for as many
 * body bytes as Content-Length announced. Once it returns an error state or kComplete, the parser
 * has no way to start over, so each connection needs its own.
 */
#include "http_message.h"

#include <QUrl>

namespace cantiva::app_service {

namespace {

QByteArray ReasonOf(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 206:
      return "Partial Content";
    case 302:
      return "Found";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 413:
      return "Content Too Large";
    case 416:
      return "Range Not Satisfiable";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    default:
      // Gives statuses outside this list, such as a scripted 503, some reason text.
      return "Status";
  }
}

}  // namespace

HttpReplyMessage HttpReplyMessage::Json(const QByteArray& json, int status) {
  HttpReplyMessage reply;
  reply.status = status;
  reply.AddHeader("Content-Type", "application/json; charset=utf-8");
  reply.body = json;
  return reply;
}

QByteArray HttpReplyMessage::Head() const {
  QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " " + ReasonOf(status) + "\r\n";
  for (const auto& [name, value] : headers) head += name + ": " + value + "\r\n";
  // Counts the whole body even when cut_after_bytes is set, so a client can tell that a cut reply
  // is short. Handlers should not add this header themselves.
  head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
  head += "Connection: close\r\n\r\n";
  return head;
}

RequestParser::State RequestParser::Feed(const QByteArray& bytes) {
  buffer_ += bytes;
  if (!body_start_) {
    const qsizetype head_end = buffer_.indexOf("\r\n\r\n");
    // The second test stops a head that never ends from growing the buffer without limit.
    if (head_end > kMaxHeadBytes || (head_end < 0 && buffer_.size() > kMaxHeadBytes)) {
      return State::kHeadTooLarge;
    }
    if (head_end < 0) return State::kIncomplete;
    // From ParseHead(), kIncomplete means the head is good and the body comes next.
    if (const State head = ParseHead(head_end); head != State::kIncomplete) return head;
  }
  // With the blank line at offset 100 and a Content-Length of 20, the body starts at 104 and the
  // request is complete at 124 bytes. Bytes beyond that are ignored.
  if (buffer_.size() - *body_start_ < content_length_) return State::kIncomplete;
  request_.body = buffer_.mid(*body_start_, content_length_);
  return State::kComplete;
}

RequestParser::State RequestParser::ParseHead(qsizetype head_end) {
  const QList<QByteArray> lines = buffer_.left(head_end).split('\n');
  const QList<QByteArray> request_line = lines.value(0).trimmed().split(' ');
  if (request_line.size() != 3) return State::kMalformed;
  request_.method = request_line[0];
  const QByteArray target = request_line[1];
  const qsizetype question = target.indexOf('?');
  request_.raw_path = question < 0 ? target : target.left(question);
  // Decoded only after the query is split off, so an encoded %3F stays in the path: "/a%3Fb?x=1"
  // gives path "/a?b" and query "x=1".
  request_.path = QUrl::fromPercentEncoding(request_.raw_path);
  if (question >= 0) request_.query.setQuery(QString::fromUtf8(target.mid(question + 1)));
  for (qsizetype i = 1; i < lines.size(); ++i) {
    QByteArray line = lines[i];
    if (line.endsWith('\r')) line.chop(1);
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) continue;
    // Only the blanks before the value go: a trailing blank is part of what was sent.
    QByteArray value = line.mid(colon + 1);
    while (value.startsWith(' ') || value.startsWith('\t')) value.remove(0, 1);
    // A repeated header replaces the earlier one, so the last value counts.
    request_.headers.insert(line.left(colon).trimmed().toLower(), value);
  }
  // Body length is taken from Content-Length alone, so chunked bodies cannot be read and are
  // refused.
  if (request_.headers.contains("transfer-encoding")) return State::kMalformed;
  bool length_ok = true;
  content_length_ = request_.header("content-length").isEmpty()
                        ? 0
                        : request_.header("content-length").toLongLong(&length_ok);
  if (!length_ok || content_length_ < 0) return State::kMalformed;
  if (content_length_ > kMaxBodyBytes) return State::kBodyTooLarge;
  // Set only once the head has passed every check; from then on Feed() skips the head. The 4 is
  // the length of the blank-line marker.
  body_start_ = head_end + 4;
  return State::kIncomplete;
}

}  // namespace cantiva::app_service
