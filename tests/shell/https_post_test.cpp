/*
 * Checks that an HTTPS post goes through just when the server's certificate is vouched for by the
 * certificates handed in. The openssl tool makes two self-signed identities; a server on a thread
 * of its own uses one of them, and the test posts to it with different certificate lists. The
 * separate thread is needed because PostLines blocks its caller, which could not answer the
 * handshake at the same time.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <future>
#include <memory>

#include "analytics/http_post.h"

namespace sensors_analytics {
namespace {

constexpr long kTimeoutMs = 10000;

// A self-signed certificate for 127.0.0.1 and its key, written by the openssl tool.
struct SelfSigned {
  QByteArray certificate;
  QByteArray key;
};

// The key is written without a passphrase, so it can be loaded without asking for one. The address
// stands in subjectAltName because that is where a client looks for an IP address. If openssl is
// missing or fails, the files cannot be opened and both fields come back empty, which the test
// asserts against.
SelfSigned MakeSelfSigned(const QTemporaryDir& dir, const QString& name) {
  const QString key_path = dir.filePath(name + ".key");
  const QString certificate_path = dir.filePath(name + ".pem");
  QProcess openssl;
  openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                            "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                            key_path, "-out", certificate_path});
  openssl.waitForFinished();
  QFile key(key_path);
  QFile certificate(certificate_path);
  if (!key.open(QIODevice::ReadOnly) || !certificate.open(QIODevice::ReadOnly)) return {};
  return {certificate.readAll(), key.readAll()};
}

// Answers every request with 200 over TLS, on a thread of its own: the post being tested holds
// up the test's thread until it has an answer.
class TlsAnsweringServer : public QTcpServer {
 public:
  explicit TlsAnsweringServer(const SelfSigned& identity) : identity_(identity) {}

 protected:
  // Takes the raw descriptor so that the connection becomes a QSslSocket instead of a plain one.
  // The certificate and key must be set before startServerEncryption, as the handshake presents
  // them.
  void incomingConnection(qintptr descriptor) override {
    auto* socket = new QSslSocket(this);
    socket->setSocketDescriptor(descriptor);
    socket->setLocalCertificate(QSslCertificate(identity_.certificate, QSsl::Pem));
    socket->setPrivateKey(QSslKey(identity_.key, QSsl::Rsa, QSsl::Pem));
    // A request may arrive in several pieces, so they are gathered in a buffer shared by the
    // calls, and the answer waits for the blank line that ends the headers.
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::readyRead, socket, [socket, received] {
      *received += socket->readAll();
      if (!received->contains("\r\n\r\n")) return;
      socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      socket->disconnectFromHost();
    });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    socket->startServerEncryption();
  }

 private:
  SelfSigned identity_;
};

class ServerThread {
 public:
  // Returns once the server listens, or with port 0 if it cannot. Waiting for the port also keeps
  // the promise alive while the thread uses it by reference. The identity is copied into the
  // thread, and the server is made there so that its events are handled by that thread's loop.
  explicit ServerThread(const SelfSigned& identity) {
    std::promise<quint16> port;
    std::future<quint16> listening = port.get_future();
    thread_.reset(QThread::create([this, identity, &port] {
      TlsAnsweringServer server(identity);
      port.set_value(server.listen(QHostAddress::LocalHost) ? server.serverPort() : 0);
      // Until the thread is told to quit.
      QEventLoop loop;
      loop.exec();
    }));
    thread_->start();
    port_ = listening.get();
  }
  // A QThread must not be destroyed while it runs, so the loop is told to end and the thread is
  // waited for; the server is destroyed on its own thread on the way out.
  ~ServerThread() {
    thread_->quit();
    thread_->wait();
  }
  QString Url() const { return QString("https://127.0.0.1:%1/sa").arg(port_); }

 private:
  std::unique_ptr<QThread> thread_;
  quint16 port_ = 0;
};

TEST(HttpsPostTest, TheServerIsCheckedAgainstTheGivenCertificatesOnly) {
  // Qt's OpenSSL backend comes with Debian's Qt network package, which the set-up installs.
  ASSERT_TRUE(QSslSocket::supportsSsl());
  QTemporaryDir dir;
  const SelfSigned server_identity = MakeSelfSigned(dir, "server");
  const SelfSigned other_identity = MakeSelfSigned(dir, "other");
  ASSERT_FALSE(server_identity.certificate.isEmpty());
  ASSERT_FALSE(other_identity.certificate.isEmpty());
  ServerThread server(server_identity);
  // A self-signed certificate is its own issuer, so handing it in is enough to accept the server.
  // The accepted case comes first and shows that the server answers. Text that holds no
  // certificate must lead to a refusal and not to an unchecked connection.
  const struct {
    const char* name;
    QByteArray ca_pem;
    bool sent;
  } cases[] = {{"the server's own certificate", server_identity.certificate, true},
               {"an unrelated certificate", other_identity.certificate, false},
               {"no certificates: the system's", QByteArray(), false},
               {"text that holds no certificate", QByteArray("not a certificate"), false}};
  for (const auto& c : cases) {
    EXPECT_EQ(PostLines(server.Url(), "{}\n", c.ca_pem, kTimeoutMs), c.sent) << c.name;
  }
}

}  // namespace
}  // namespace sensors_analytics
