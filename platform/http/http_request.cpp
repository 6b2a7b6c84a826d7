/*
 * Collects one request's settings in a spec and its callbacks as binders, closures that each
 * connect one callback to a response signal. Nothing is sent before exec(), which picks the
 * response class, runs the binders on the new response and only then starts it, so that no signal
 * can come before its callback is connected. The response keeps its own copy of the spec, so later
 * changes to the builder do not reach a request already sent.
 */
#include "http_request.h"

#include <QJsonDocument>
#include <QMetaEnum>
#include <QUrlQuery>

#include "download_response.h"
#include "form_encoding.h"
#include "http_response.h"

namespace AeaQt {

HttpRequest::HttpRequest(QNetworkAccessManager* manager, HttpMethod method, const QString& url)
    : manager_(manager) {
  spec_.method = method;
  spec_.url = QUrl(url);
}

HttpRequest& HttpRequest::timeout(int milliseconds) {
  spec_.timeout_ms = milliseconds;
  return *this;
}

HttpRequest& HttpRequest::headers(const QVariantMap& headers) {
  for (auto it = headers.cbegin(); it != headers.cend(); ++it) header(it.key(), it.value());
  return *this;
}

HttpRequest& HttpRequest::header(const QString& name, const QVariant& value) {
  // Names may repeat in this list. BuildRequest() sets them in order and a later value replaces an
  // earlier one, so a header() call after body() overrides its Content-Type.
  spec_.headers.append({name.toUtf8(), value.toString().toUtf8()});
  return *this;
}

HttpRequest& HttpRequest::queryParam(const QString& key, const QString& value) {
  // This is a parsed copy of the URL's query, so it has to be set back for the new pair to take
  // effect.
  QUrlQuery query(spec_.url);
  // A null value would add the key without "="; the empty string gives "key=".
  query.addQueryItem(key, value.isNull() ? QString("") : value);
  spec_.url.setQuery(query);
  return *this;
}

HttpRequest& HttpRequest::attribute(QNetworkRequest::Attribute attribute, const QVariant& value) {
  // A second value for the same attribute replaces the first.
  spec_.attributes.insert(attribute, value);
  return *this;
}

HttpRequest& HttpRequest::body(const QJsonObject& json) {
  spec_.body = QJsonDocument(json).toJson(QJsonDocument::Indented);
  return header("Content-Type", "application/json");
}

HttpRequest& HttpRequest::bodyWithFormData(const QVariantMap& form,
                                           const QStringList& encoded_names) {
  spec_.body = EncodeForm(form, encoded_names);
  return header("Content-Type", "application/x-www-form-urlencoded");
}

HttpRequest& HttpRequest::bodyWithMultiPart(const QMap<QString, FormPart>& parts) {
  // In a POST, parts that are not empty win over a body, whichever was set first; a GET sends
  // neither.
  spec_.multipart = parts;
  return *this;
}

HttpRequest& HttpRequest::download(const QString& path, bool resume) {
  spec_.download_path = path;
  spec_.resume = resume;
  return *this;
}

HttpRequest& HttpRequest::onSuccess(std::function<void(const QByteArray&)> callback) {
  binders_.push_back([callback](HttpResponse* response) {
    // The response is sender and context at once, so the connection ends with it. qOverload picks
    // the body form of the overloaded signal.
    QObject::connect(response, qOverload<const QByteArray&>(&HttpResponse::finished), response,
                     callback);
  });
  return *this;
}

HttpRequest& HttpRequest::onSuccessReply(std::function<void(QNetworkReply*)> callback) {
  binders_.push_back([callback](HttpResponse* response) {
    QObject::connect(response, qOverload<QNetworkReply*>(&HttpResponse::finished), response,
                     callback);
  });
  return *this;
}

HttpRequest& HttpRequest::onFailed(std::function<void(const QByteArray&)> callback) {
  binders_.push_back([callback](HttpResponse* response) {
    QObject::connect(response, qOverload<const QByteArray&>(&HttpResponse::error), response,
                     callback);
  });
  return *this;
}

HttpRequest& HttpRequest::onFailedReply(std::function<void(QNetworkReply*)> callback) {
  binders_.push_back([callback](HttpResponse* response) {
    QObject::connect(response, qOverload<QNetworkReply*>(&HttpResponse::error), response, callback);
  });
  return *this;
}

HttpRequest& HttpRequest::onUploadProgress(std::function<void(qint64, qint64)> callback) {
  binders_.push_back([callback](HttpResponse* response) {
    QObject::connect(response, &HttpResponse::uploadProgress, response, callback);
  });
  return *this;
}

HttpRequest& HttpRequest::onDownloadFileProgress(std::function<void(qint64, qint64)> callback) {
  binders_.push_back([callback](HttpResponse* response) {
    QObject::connect(response, &HttpResponse::downloadFileProgress, response, callback);
  });
  return *this;
}

HttpRequest& HttpRequest::onDownloadFileError(std::function<void(const QString&)> callback) {
  binders_.push_back([callback](HttpResponse* response) {
    QObject::connect(response, &HttpResponse::downloadFileError, response, callback);
  });
  return *this;
}

HttpResponse* HttpRequest::exec() {
  // The download path alone decides the class: an empty one means the body is delivered through
  // the signals.
  HttpResponse* response = spec_.download_path.isEmpty() ? new HttpResponse(manager_, spec_)
                                                         : new DownloadResponse(manager_, spec_);
  for (const auto& bind : binders_) bind(response);
  response->Start();
  return response;
}

QByteArray ErrorText(const QNetworkReply* reply) {
  const QString text = reply->errorString();
  if (!text.isEmpty()) return text.toUtf8();
  // With an empty text, a cancelled request gives "OperationCanceledError". A code without a name
  // gives an empty array, since valueToKey() returns null for it.
  return QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error());
}

}  // namespace AeaQt
