/*
 * Accepts loopback connections, collects the first line of each and passes it to the handler,
 * whose reply ends the listening. TakeConnections() admits a socket and gives it an entry in
 * received_; OnReadyRead() fills that entry until the line is complete. An entry means the socket
 * still owes its line, and its absence means that later bytes are discarded. Refusals go through
 * Drop(), except for sockets of other users, which never get an entry.
 */
#include "view/dialog/login/local_token_listener.h"

#include <unistd.h>

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include "audio/peer_owner.h"
#include "models/util/model_log.h"
#include "view/common/clock/ui_clock.h"
#include "view/common/clock/ui_timer.h"

namespace cantiva {

namespace {

constexpr char kLineEnd[] = "\r\n";

}  // namespace

quint16 LocalTokenListener::RandomPort() {
  // bounded() yields 0 to 55532, so the highest port is 65533, which still fits in 16 bits.
  return static_cast<quint16>(QRandomGenerator::global()->bounded(kPortRange) + kLowestPort);
}

LocalTokenListener::LocalTokenListener(RequestHandler handler, QObject* parent)
    : LocalTokenListener(std::move(handler), &audio::loopbackPeerOwner, parent) {}

LocalTokenListener::LocalTokenListener(RequestHandler handler, OwnerLookup owner_of,
                                       QObject* parent)
    : QObject(parent),
      handler_(std::move(handler)),
      owner_of_(std::move(owner_of)),
      server_(new QTcpServer(this)) {
  connect(server_, &QTcpServer::newConnection, this, &LocalTokenListener::TakeConnections);
}

// A port in use makes listen() fail and the next round draws again; a port drawn twice simply
// costs a try. If the server already listens, nothing is drawn and the result is true.
bool LocalTokenListener::Listen(const PortDraw& draw) {
  for (int attempt = 0; attempt < kPortTries && !server_->isListening(); ++attempt) {
    server_->listen(QHostAddress::LocalHost, draw());
  }
  return server_->isListening();
}

bool LocalTokenListener::isListening() const { return server_->isListening(); }

quint16 LocalTokenListener::port() const { return server_->serverPort(); }

void LocalTokenListener::close() { server_->close(); }

void LocalTokenListener::TakeConnections() {
  while (server_->hasPendingConnections()) {
    QTcpSocket* socket = server_->nextPendingConnection();
    if (!FromThisUser(*socket)) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    received_.insert(socket, QByteArray());
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      received_.remove(socket);
      socket->deleteLater();
    });
    // Whatever has not finished by then, reading the line or writing the reply, is cut off.
    UiTimer* deadline = UiClock::instance()->CreateTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &UiTimer::timeout, socket, &QTcpSocket::abort);
    // Arriving bytes do not restart the timer, so a slow sender cannot stretch the limit.
    deadline->start(kConnectionTimeoutMs);
  }
}

bool LocalTokenListener::FromThisUser(const QTcpSocket& socket) {
  const std::optional<uid_t> owner = owner_of_(static_cast<int>(socket.socketDescriptor()));
  if (owner && *owner == geteuid()) return true;
  // Another user may knock as often as they like; the log notes it once.
  if (!refusal_logged_) {
    refusal_logged_ = true;
    MODEL_LOG(WARNING, LOG_CAT_APP)
        << "Refused a sign-in connection from "
        << (owner ? "user " + std::to_string(*owner) : std::string("an unknown user"));
  }
  return false;
}

void LocalTokenListener::OnReadyRead(QTcpSocket* socket) {
  // Without this check, received_[socket] would create a new entry and a second line could reach
  // the handler.
  if (!received_.contains(socket)) {
    socket->readAll();
    return;
  }
  QByteArray& bytes = received_[socket];
  bytes.append(socket->readAll());
  // The whole buffer is searched, so a CR and LF that arrive in separate reads are still found.
  const qsizetype line_end = bytes.indexOf(kLineEnd);
  if (line_end < 0) {
    if (bytes.size() > kMaxRequestLineBytes) Drop(socket);
    return;
  }
  if (line_end > kMaxRequestLineBytes) {
    Drop(socket);
    return;
  }
  const std::optional<QByteArray> reply = handler_(bytes.left(line_end));
  received_.remove(socket);
  if (!reply) {
    Drop(socket);
    return;
  }
  server_->close();
  // Connected before the write so that no signal is missed. A reply may go out in several parts,
  // and only an empty write buffer means that all of it has been handed over.
  connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
    if (socket->bytesToWrite() > 0) return;
    socket->disconnectFromHost();
    emit Answered();
  });
  socket->write(*reply);
}

// abort() can emit disconnected, whose handler does the same cleanup; removing a missing key and a
// repeated deleteLater() are both harmless.
void LocalTokenListener::Drop(QTcpSocket* socket) {
  received_.remove(socket);
  socket->abort();
  socket->deleteLater();
}

}  // namespace cantiva
