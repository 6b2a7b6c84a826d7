#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace cantiva {

class UiTimer;

// A one-shot HTTP listener on the IPv4 loopback interface for the browser's redirect. The port
// and the state are on the browser's command line, which every user of the machine can read,
// so a connection from another user is closed at once, unread (and logged once). Each
// connection's bytes are gathered until the request line's CR LF (at most 8 KiB) and handed
// to the request handler; a connection that sends a longer line, or no whole line within
// 30 s, is closed without an answer, and so is one whose line the handler does not take.
// A taken line gets the handler's reply; once it is written the listener closes and
// Answered() is emitted. Nothing blocks: the writes finish in the event loop and a timer
// aborts a socket that does not.
class LocalTokenListener : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxRequestLineBytes = 8 * 1024;
  static constexpr int kConnectionTimeoutMs = 30000;
  static constexpr int kPortTries = 9;
  static constexpr int kLowestPort = 10001;
  static constexpr int kPortRange = 55533;

  // The reply to send for a request line, or nothing to close the connection unanswered.
  using RequestHandler = std::function<std::optional<QByteArray>(const QByteArray& line)>;
  // Draws one port to try.
  using PortDraw = std::function<quint16()>;
  // The user owning the other end of an accepted connection's socket; nothing when the kernel
  // cannot tell, which refuses the connection like another user's.
  using OwnerLookup = std::function<std::optional<uid_t>(int socket_descriptor)>;

  // Uniformly from kLowestPort to kLowestPort + kPortRange - 1, by the process's generator.
  static quint16 RandomPort();

  // Asks the kernel for each connection's owner.
  LocalTokenListener(RequestHandler handler, QObject* parent);
  LocalTokenListener(RequestHandler handler, OwnerLookup owner_of, QObject* parent);

  // Tries up to kPortTries drawn ports; true once one is listening.
  bool Listen(const PortDraw& draw);
  bool isListening() const;
  quint16 port() const;
  void close();

 signals:
  void Answered();

 private:
  void TakeConnections();
  bool FromThisUser(const QTcpSocket& socket);
  void OnReadyRead(QTcpSocket* socket);
  void Drop(QTcpSocket* socket);

  RequestHandler handler_;
  OwnerLookup owner_of_;
  QTcpServer* server_;
  QHash<QTcpSocket*, QByteArray> received_;
  bool refusal_logged_ = false;
};

}  // namespace cantiva
