/*
 * Runs one request from sending to its last signals. Start() builds the network request from the
 * spec, sends it, arms the time limit and connects the reply; OnReplyFinished() emits the outcome,
 * first as bytes and then as the reply, and schedules deletion. A timeout or abort() ends in the
 * same handler, because an aborted reply also emits its finished signal.
 */
#include "http_response.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QSslConfiguration>
#include <QTimer>

#include "http_request.h"

namespace AeaQt {

namespace {

QHttpMultiPart* BuildMultiPart(const QMap<QString, FormPart>& parts) {
  auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
  for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
    QHttpPart part;
    QByteArray disposition = "form-data; name=\"" + it.key().toUtf8() + "\"";
    if (it->is_file()) {
      // Only the last path component is sent: "/a/b.mid" goes as "b.mid".
      disposition += ";filename=\"" + QFileInfo(it->file_path).fileName().toUtf8() + "\"";
      // The multipart owns the file and Send() gives the multipart to the reply, so the file stays
      // open while the upload reads from it.
      auto* file = new QFile(it->file_path, multipart);
      // A file that cannot be opened is sent as an empty part.
      if (file->open(QIODevice::ReadOnly)) part.setBodyDevice(file);
    } else {
      part.setBody(it->text);
    }
    part.setRawHeader("Content-Disposition", disposition);
    multipart->append(part);
  }
  return multipart;
}

}  // namespace

HttpResponse::HttpResponse(QNetworkAccessManager* manager, HttpRequestSpec spec)
    : QObject(manager), manager_(manager), spec_(std::move(spec)) {}

QNetworkRequest HttpResponse::BuildRequest() const {
  QNetworkRequest request(spec_.url);
  for (const auto& [name, value] : spec_.headers) request.setRawHeader(name, value);
  for (auto it = spec_.attributes.cbegin(); it != spec_.attributes.cend(); ++it) {
    request.setAttribute(it.key(), it.value());
  }
  // Peer verification stays as Qt sets it for clients: on, against the system's roots.
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setProtocol(QSsl::TlsV1_2OrLater);
  request.setSslConfiguration(tls);
  return request;
}

QNetworkReply* HttpResponse::Send(const QNetworkRequest& prepared) {
  QNetworkRequest request = prepared;
  QNetworkReply* reply = nullptr;
  if (spec_.method == HttpMethod::Get) {
    reply = manager_->get(request);
  } else if (!spec_.multipart.isEmpty()) {
    QHttpMultiPart* multipart = BuildMultiPart(spec_.multipart);
    // The boundary must be the one the multipart writes between its parts. Setting it here
    // replaces a Content-Type from the spec's headers.
    request.setRawHeader("Content-Type", "multipart/form-data;boundary=" + multipart->boundary());
    reply = manager_->post(request, multipart);
    multipart->setParent(reply);
  } else {
    reply = manager_->post(request, spec_.body);
  }
  reply->setParent(this);
  return reply;
}

void HttpResponse::LimitTime(QNetworkReply* reply, int milliseconds) {
  if (milliseconds <= 0) return;
  // With the reply as context, the timer's lambda is dropped when the reply is destroyed first, so
  // it cannot use a dangling pointer.
  QTimer::singleShot(milliseconds, reply, [reply] {
    if (reply->isRunning()) reply->abort();
  });
}

void HttpResponse::Start() {
  reply_ = Send(BuildRequest());
  LimitTime(reply_, spec_.timeout_ms);
  connect(reply_, &QNetworkReply::uploadProgress, this, &HttpResponse::uploadProgress);
  connect(reply_, &QNetworkReply::finished, this, &HttpResponse::OnReplyFinished);
}

void HttpResponse::abort() {
  // Before Start() the pointer is null, and this does nothing.
  if (reply_ && reply_->isRunning()) reply_->abort();
}

void HttpResponse::OnReplyFinished() {
  QNetworkReply* reply = reply_;
  if (reply->error() == QNetworkReply::NoError) {
    // Peeked, so that a callback of the reply form still reads the whole body.
    emit finished(reply->peek(reply->bytesAvailable()));
    emit finished(reply);
  } else {
    emit error(ErrorText(reply));
    emit error(reply);
  }
  Finish();
}

// Deferred because this runs inside the reply's own finished signal and the reply is a child of
// this object: deleting at once would destroy both during the emission.
void HttpResponse::Finish() { deleteLater(); }

}  // namespace AeaQt
