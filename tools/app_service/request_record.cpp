/*
 * Turns a request into a JSON object and appends such objects to a file, one per line. The public
 * Describe collects the method, path, query and headers, then picks a form for the body by content
 * type: a list of multipart parts, or text with decoded form fields where they apply. Append
 * serialises the result and leaves the writing to AppendLines, which also serves callers with text
 * of their own.
 */
#include "request_record.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "multipart_form.h"
#include "open_api_verifier.h"

namespace cantiva::app_service {

namespace {

QJsonObject PartsOf(const QMap<QString, QString>& fields) {
  QJsonObject object;
  for (auto it = fields.cbegin(); it != fields.cend(); ++it) object.insert(it.key(), it.value());
  return object;
}

// Only parts without a file name have their content copied into "text"; an uploaded file is
// represented by its size and hash, which keeps binary data out of the record.
QJsonArray Describe(const QList<FormDataPart>& parts) {
  QJsonArray list;
  for (const FormDataPart& part : parts) {
    QJsonArray other;
    for (const QByteArray& header : part.other_headers) other.append(QString::fromUtf8(header));
    list.append(QJsonObject{
        {"name", part.name},
        {"filename", part.filename},
        {"disposition", QString::fromUtf8(part.disposition)},
        {"other_headers", other},
        {"size", part.body.size()},
        {"sha256", QString::fromLatin1(
                       QCryptographicHash::hash(part.body, QCryptographicHash::Sha256).toHex())},
        {"text", part.filename.isEmpty() ? QString::fromUtf8(part.body) : QString()},
    });
  }
  return list;
}

}  // namespace

QJsonObject RequestRecord::Describe(const HttpRequestMessage& request, const QJsonObject& extra) {
  QJsonObject headers;
  for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it) {
    headers.insert(QString::fromLatin1(it.key()), QString::fromUtf8(it.value()));
  }
  QJsonObject query;
  // A repeated name keeps its last value here: "a=1&a=2" is recorded as a = "2", while "raw_query"
  // still shows both.
  for (const auto& [key, value] : request.query.queryItems(QUrl::FullyDecoded)) {
    query.insert(key, value);
  }
  QJsonObject line{{"method", QString::fromLatin1(request.method)},
                   {"path", request.path},
                   {"raw_path", QString::fromLatin1(request.raw_path)},
                   {"raw_query", request.query.query(QUrl::FullyEncoded)},
                   {"query", query},
                   {"headers", headers}};
  const QByteArray type = request.header("content-type");
  // The type is matched by prefix because parameters such as the boundary or a charset may follow
  // it.
  if (type.startsWith("multipart/form-data")) {
    // The namespace must be spelled out, as the member function of the same name hides the helper
    // inside this class.
    line.insert("parts", app_service::Describe(ParseMultipart(type, request.body)));
  } else {
    line.insert("body", QString::fromUtf8(request.body));
    if (type.startsWith("application/x-www-form-urlencoded")) {
      line.insert("form", PartsOf(DecodeForm(request.body)));
    }
  }
  // Extra members go in last, so one named like a standard member, such as "path", replaces it.
  for (auto it = extra.begin(); it != extra.end(); ++it) line.insert(it.key(), it.value());
  return line;
}

void RequestRecord::Append(const QJsonObject& line) const {
  if (path_.isEmpty()) return;
  // Compact JSON contains no line breaks, which keeps each record on one line.
  AppendLines(path_, QJsonDocument(line).toJson(QJsonDocument::Compact));
}

void AppendLines(const QString& path, const QByteArray& text) {
  QFile file(path);
  // A file that cannot be opened loses the text silently; the caller is not told.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  file.write(text);
  // The line break is added only where missing, so text that already ends in one leaves no blank
  // line behind it.
  if (!text.endsWith('\n')) file.write("\n");
}

}  // namespace cantiva::app_service
