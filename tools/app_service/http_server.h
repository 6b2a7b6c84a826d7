#pragma once

#include <QHostAddress>
#include <QTcpServer>
#include <functional>

#include "http_message.h"

namespace cantiva::app_service {

// A small HTTP/1.1 server on one loopback port: one request per connection, answered by the
// handler and then closed; a request too large to hold is answered 431 (head) or 413 (body).
// Runs on the thread that owns it.
class HttpServer : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<HttpReplyMessage(const HttpRequestMessage&)>;

  explicit HttpServer(Handler handler, QObject* parent = nullptr);

  // Listens on 127.0.0.1; port 0 picks a free one. False when the port cannot be taken.
  bool Listen(quint16 port);
  quint16 port() const { return server_.serverPort(); }
  QString error_text() const { return server_.errorString(); }

 private:
  void Accept();
  // The handler's reply to a complete request, else the refusal of what arrived.
  HttpReplyMessage ReplyTo(RequestParser::State state, const RequestParser& parser);

  Handler handler_;
  QTcpServer server_;
};

}  // namespace cantiva::app_service
