#pragma once

#include <QByteArray>
#include <QVariantMap>

namespace AeaQt {

// A URL query value: every byte but the unreserved characters (letters, digits, "-", ".",
// "_", "~") becomes "%" and two upper-case hexadecimal digits, except that an escape
// already present ("%" and two hexadecimal digits) is kept as it is, so an encoded value
// is not encoded twice.
QByteArray EncodeQueryValue(const QString& value);

// "name=value" pairs joined by "&", in ascending order of name, both sides encoded.
QByteArray EncodeForm(const QVariantMap& form);

}  // namespace AeaQt
