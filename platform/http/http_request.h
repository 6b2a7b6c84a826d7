#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QNetworkReply>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <vector>

#include "http_request_spec.h"

namespace AeaQt {

class HttpResponse;

// A fluent builder of one HTTP request on an HttpClient. Each call returns the builder;
// exec() sends the request and returns its response object, whose signals carry the
// outcome. Every callback runs on the client's thread, once, after exec() has returned.
class HttpRequest {
 public:
  HttpRequest(QNetworkAccessManager* manager, HttpMethod method, const QString& url);

  // Aborts the request when it has not finished after |milliseconds|; the abort reaches
  // the failure callbacks as a cancelled operation.
  HttpRequest& timeout(int milliseconds);
  // Each value is sent as its text (the integer 40 as "40").
  HttpRequest& headers(const QVariantMap& headers);
  HttpRequest& header(const QString& name, const QVariant& value);
  // Appended to any query the URL already has.
  HttpRequest& queryParam(const QString& key, const QString& value);
  HttpRequest& attribute(QNetworkRequest::Attribute attribute, const QVariant& value);
  // The object as indented JSON text with sorted keys, Content-Type "application/json".
  HttpRequest& body(const QJsonObject& json);
  // application/x-www-form-urlencoded pairs in ascending order of name; the values of
  // |encoded_names| are encoded already and go as they are (EncodeForm).
  HttpRequest& bodyWithFormData(const QVariantMap& form, const QStringList& encoded_names = {});
  // multipart/form-data with the parts in the order of their names; files are streamed.
  HttpRequest& bodyWithMultiPart(const QMap<QString, FormPart>& parts);
  // Writes the body into |path|. With |resume|, a partial file is continued when the
  // server takes byte ranges, and a complete one is left as it is.
  HttpRequest& download(const QString& path, bool resume);

  // Finished without a network error (no HTTP status of 400 or above): the body.
  HttpRequest& onSuccess(std::function<void(const QByteArray& body)> callback);
  // The same with the reply (null when a download had nothing to transfer).
  HttpRequest& onSuccessReply(std::function<void(QNetworkReply* reply)> callback);
  // Finished with a network error: the error text (ErrorText).
  HttpRequest& onFailed(std::function<void(const QByteArray& error_text)> callback);
  // The same with the reply, whose status code attribute tells the HTTP status.
  HttpRequest& onFailedReply(std::function<void(QNetworkReply* reply)> callback);
  HttpRequest& onUploadProgress(std::function<void(qint64 sent, qint64 total)> callback);
  // Download mode: bytes now in the file and the announced length, after every chunk.
  HttpRequest& onDownloadFileProgress(std::function<void(qint64 in_file, qint64 total)> callback);
  // Download mode: the transfer failed and no success follows.
  HttpRequest& onDownloadFileError(std::function<void(const QString& error_text)> callback);

  // Sends the request and returns at once with its response object, which deletes itself
  // (deferred) after its last signal.
  HttpResponse* exec();

 private:
  QNetworkAccessManager* manager_;
  HttpRequestSpec spec_;
  std::vector<std::function<void(HttpResponse*)>> binders_;
};

// The reply's error text, or the name of its network error code when that text is empty.
QByteArray ErrorText(const QNetworkReply* reply);

}  // namespace AeaQt
