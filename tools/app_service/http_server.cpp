/*
 * Accepts connections and gives each socket its own parser, which is fed as bytes arrive until the
 * request is complete or refused. Accept wires the signals, ReplyTo turns the parser's end state
 * into the handler's reply or an error, and Write sends it from a timer callback. Partial requests
 * and delayed replies wait in the event loop, so the owning thread must be running one.
 */
#include "http_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace cantiva::app_service {

namespace {

void Write(QTcpSocket* socket, const HttpReplyMessage& reply) {
  socket->write(reply.Head());
  // A cut shorter than the body takes this branch: with a 10-byte body, 4 sends four bytes, while
  // 10 or -1 sends the whole body.
  if (reply.cut_after_bytes >= 0 && reply.cut_after_bytes < reply.body.size()) {
    socket->write(reply.body.left(reply.cut_after_bytes));
    socket->flush();
    // abort() drops whatever is still buffered, hence the flush() before it; disconnectFromHost()
    // below lets pending data go out first.
    socket->abort();
    return;
  }
  socket->write(reply.body);
  socket->disconnectFromHost();
}

}  // namespace

HttpReplyMessage HttpServer::ReplyTo(RequestParser::State state, const RequestParser& parser) {
  switch (state) {
    case RequestParser::State::kComplete:
      return handler_(parser.request());
    case RequestParser::State::kHeadTooLarge:
      return HttpReplyMessage::Json(R"({"error":"request header too large"})", 431);
    case RequestParser::State::kBodyTooLarge:
      return HttpReplyMessage::Json(R"({"error":"request body too large"})", 413);
    default:
      return HttpReplyMessage::Json(R"({"error":"bad request"})", 400);
  }
}

HttpServer::HttpServer(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {
  connect(&server_, &QTcpServer::newConnection, this, &HttpServer::Accept);
}

bool HttpServer::Listen(quint16 port) { return server_.listen(QHostAddress::LocalHost, port); }

void HttpServer::Accept() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto parser = std::make_shared<RequestParser>();
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, parser] {
      const RequestParser::State state = parser->Feed(socket->readAll());
      if (state == RequestParser::State::kIncomplete) return;
      // Removes the readyRead slot so later bytes cannot start a second reply. The deleteLater
      // connection goes with it and is made again below.
      socket->disconnect(socket);
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      const HttpReplyMessage reply = ReplyTo(state, *parser);
      QPointer<QTcpSocket> guarded(socket);
      // The socket is the timer's context, so its destruction cancels the callback; a peer that
      // left during the delay gets no write.
      QTimer::singleShot(reply.delay_ms, socket, [guarded, reply] {
        if (guarded && guarded->state() == QAbstractSocket::ConnectedState) Write(guarded, reply);
      });
    });
  }
}

}  // namespace cantiva::app_service
