/*
 * Splits a multipart body into its parts by walking from one delimiter to the next. ParseMultipart
 * takes the boundary from the content type, cuts out each part's header block and bytes, and uses
 * Quoted to read the names from the disposition. Malformed input raises no error: parsing stops
 * and the parts completed so far are returned.
 */
#include "multipart_form.h"

#include <QRegularExpression>
#include <algorithm>

namespace cantiva::app_service {

namespace {

QString Quoted(const QByteArray& disposition, const char* key) {
  // The key must follow the start, a semicolon or a space, so "name" does not match inside
  // "filename". No match gives an empty string.
  const QRegularExpression pattern(QString("(?:^|[; ])%1=\"([^\"]*)\"").arg(key));
  return pattern.match(QString::fromUtf8(disposition)).captured(1);
}

}  // namespace

QList<FormDataPart> ParseMultipart(const QByteArray& content_type, const QByteArray& body) {
  const qsizetype at = content_type.indexOf("boundary=");
  if (at < 0) return {};
  QByteArray boundary = content_type.mid(at + 9).trimmed();
  if (boundary.startsWith('"') && boundary.endsWith('"')) boundary = boundary.mid(1).chopped(1);
  const QByteArray delimiter = "--" + boundary;
  QList<FormDataPart> parts;
  qsizetype cursor = body.indexOf(delimiter);
  while (cursor >= 0) {
    cursor += delimiter.size();
    // Two dashes right after the delimiter mark the end of the body.
    if (body.mid(cursor, 2) == "--") break;
    const qsizetype head_start = cursor + 2;  // past the line break after the delimiter
    const qsizetype head_end = body.indexOf("\r\n\r\n", head_start);
    if (head_end < 0) break;
    // The blank line's own line break may be the one before the delimiter: an empty part.
    const qsizetype next = body.indexOf("\r\n" + delimiter, head_end + 2);
    // A part with no delimiter after it is incomplete and is dropped.
    if (next < 0) break;
    FormDataPart part;
    for (const QByteArray& line : body.mid(head_start, head_end - head_start).split('\n')) {
      const QByteArray trimmed = line.trimmed();
      if (trimmed.toLower().startsWith("content-disposition:")) {
        part.disposition = trimmed.mid(20).trimmed();
      } else if (!trimmed.isEmpty()) {
        part.other_headers.append(trimmed);
      }
    }
    part.name = Quoted(part.disposition, "name");
    part.filename = Quoted(part.disposition, "filename");
    // For an empty part that shares its line break with the delimiter, next is head_end + 2, so
    // the length comes to -2 and is raised to 0.
    part.body = body.mid(head_end + 4, std::max<qsizetype>(next - head_end - 4, 0));
    parts.append(part);
    // Steps over the line break to stand on the delimiter, as the top of the loop expects.
    cursor = next + 2;
  }
  return parts;
}

}  // namespace cantiva::app_service
