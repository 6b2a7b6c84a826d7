#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVariantMap>

namespace AeaQt {

// A URL query value: every byte but the unreserved characters (letters, digits, "-", ".",
// "_", "~") becomes "%" and two upper-case hexadecimal digits; a "%" already in the value is
// a character like any other.
QByteArray EncodeQueryValue(const QString& value);

// "name=value" pairs joined by "&", in ascending order of name, both sides encoded, but for
// the values of |encoded_names|: the caller encoded those already, and they go as they are.
QByteArray EncodeForm(const QVariantMap& form, const QStringList& encoded_names = {});

}  // namespace AeaQt
