#include "analytics/http_post.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QThread>
#include <QUrl>
#include <memory>
#include <mutex>

namespace sensors_analytics {

namespace {

// The certificates of a bundle, read once for as long as the same bundle is given: reading a
// whole system bundle takes longer than the post itself.
QList<QSslCertificate> CertificatesOf(const QByteArray& ca_pem) {
  static std::mutex mutex;
  static QByteArray read_pem;
  static QList<QSslCertificate> read;
  std::lock_guard lock(mutex);
  if (read_pem != ca_pem) {
    read = QSslCertificate::fromData(ca_pem, QSsl::Pem);
    read_pem = ca_pem;
  }
  return read;
}

bool IsWebAddress(const QUrl& address) {
  return address.isValid() &&
         (address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https"));
}

// Runs on a thread of its own: the request needs an event loop, which must not be the caller's
// (a caller on the user-interface thread would otherwise handle other events meanwhile).
bool PostAndWait(const QUrl& address, const QByteArray& body, const QByteArray& ca_pem,
                 long timeout_ms) {
  QNetworkAccessManager manager;
  QNetworkRequest request(address);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-ndjson"));
  request.setTransferTimeout(static_cast<int>(timeout_ms));
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  if (address.scheme() == QLatin1String("https") && !ca_pem.isEmpty()) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(CertificatesOf(ca_pem));
    request.setSslConfiguration(tls);
  }
  std::unique_ptr<QNetworkReply> reply(manager.post(request, body));
  QEventLoop loop;
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  if (!reply->isFinished()) loop.exec();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  return reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

}  // namespace

bool PostLines(const QString& url, const QByteArray& body, const QByteArray& ca_pem,
               long timeout_ms) {
  const QUrl address(url);
  if (!IsWebAddress(address)) return false;
  bool sent = false;
  std::unique_ptr<QThread> poster(
      QThread::create([&] { sent = PostAndWait(address, body, ca_pem, timeout_ms); }));
  poster->start();
  poster->wait();
  return sent;
}

}  // namespace sensors_analytics
