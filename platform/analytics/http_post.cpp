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

namespace sensors_analytics {

namespace {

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
  if (!ca_pem.isEmpty()) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromData(ca_pem, QSsl::Pem));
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
