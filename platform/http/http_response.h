#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>

#include "http_request_spec.h"

namespace AeaQt {

// The running request behind a builder's exec(). It belongs to the client's thread: call
// abort() there only (a queued call from elsewhere). It deletes itself (deferred) after
// its last signal.
class HttpResponse : public QObject {
  Q_OBJECT

 public:
  HttpResponse(QNetworkAccessManager* manager, HttpRequestSpec spec);

  virtual void Start();
  // Stops the request; it ends in the failure signals as a cancelled operation.
  Q_INVOKABLE virtual void abort();

 signals:
  // Finished without a network error: the whole body, then the reply.
  void finished(const QByteArray& body);
  void finished(QNetworkReply* reply);
  // Finished with a network error (including every HTTP status of 400 and above).
  void error(const QByteArray& error_text);
  void error(QNetworkReply* reply);
  void uploadProgress(qint64 sent, qint64 total);
  void downloadFileProgress(qint64 in_file, qint64 total);
  void downloadFileError(const QString& error_text);

 protected:
  // The request of |spec_| with its headers, attributes and TLS settings.
  QNetworkRequest BuildRequest() const;
  // Sends with the method and body of |spec_|; the reply is owned by this object.
  QNetworkReply* Send(const QNetworkRequest& request);
  // Aborts |reply| when it is still running after |milliseconds| (none when 0 or less).
  void LimitTime(QNetworkReply* reply, int milliseconds);
  void Finish();

  QNetworkAccessManager* manager_;
  const HttpRequestSpec spec_;

 private:
  void OnReplyFinished();

  QPointer<QNetworkReply> reply_;
};

}  // namespace AeaQt
