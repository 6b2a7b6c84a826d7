#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace cantiva::app_service {

// One part of a multipart/form-data body.
struct FormDataPart {
  QString name;
  // Empty for a text field.
  QString filename;
  // The whole Content-Disposition header as sent.
  QByteArray disposition;
  // Header lines of the part other than Content-Disposition.
  QList<QByteArray> other_headers;
  QByteArray body;
};

// The parts in the order they were sent; empty when |content_type| carries no boundary.
QList<FormDataPart> ParseMultipart(const QByteArray& content_type, const QByteArray& body);

}  // namespace cantiva::app_service
