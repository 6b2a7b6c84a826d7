// Feeds arbitrary bytes, in pieces, to the local application service's request reader, and a
// complete request's body to its multipart reader. The reader never holds more than its bounds,
// a complete request's body has its announced length, and every part lies within the body and
// ends at its own delimiter.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "http_message.h"
#include "multipart_form.h"

namespace {

using cantiva::app_service::RequestParser;

void Require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  // The first byte picks how the bytes are cut into reads, as a socket would deliver them.
  const qsizetype piece = bytes.isEmpty() ? 1 : 1 + static_cast<unsigned char>(bytes[0]);
  RequestParser parser;
  RequestParser::State state = RequestParser::State::kIncomplete;
  for (qsizetype at = 0; at < bytes.size() && state == RequestParser::State::kIncomplete;
       at += piece) {
    state = parser.Feed(bytes.mid(at, piece));
  }
  if (state != RequestParser::State::kComplete) return 0;
  const auto& request = parser.request();
  Require(request.body.size() <= RequestParser::kMaxBodyBytes);
  const QByteArray length = request.header("content-length");
  Require(request.body.size() == (length.isEmpty() ? 0 : length.toLongLong()));
  const QByteArray content_type = request.header("content-type");
  // No part runs over the delimiter that ends it.
  QByteArray boundary = content_type.mid(content_type.indexOf("boundary=") + 9).trimmed();
  if (boundary.startsWith('"') && boundary.endsWith('"')) boundary = boundary.mid(1).chopped(1);
  const QByteArray delimiter = "\r\n--" + boundary;
  qsizetype held = 0;
  for (const auto& part : cantiva::app_service::ParseMultipart(content_type, request.body)) {
    Require(request.body.contains(part.body));
    Require(!part.body.contains(delimiter));
    held += part.body.size();
  }
  Require(held <= request.body.size());
  return 0;
}
