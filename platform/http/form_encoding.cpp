/*
 * Builds a form body of name=value pairs joined by "&", percent-encoding the UTF-8 bytes. Pairs
 * follow the map's key order.
 */
#include "form_encoding.h"

#include <QList>

namespace AeaQt {

namespace {

bool IsUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

QByteArray EncodeQueryValue(const QString& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const QByteArray bytes = value.toUtf8();
  QByteArray encoded;
  encoded.reserve(bytes.size() * 3);
  for (const char c : bytes) {
    if (IsUnreserved(c)) {
      encoded.append(c);
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    // The high four bits give the first digit: a space, byte 0x20, becomes %20 and not "+".
    encoded.append('%').append(kHex[byte >> 4]).append(kHex[byte & 0x0F]);
  }
  return encoded;
}

QByteArray EncodeForm(const QVariantMap& form, const QStringList& encoded_names) {
  QList<QByteArray> pairs;
  for (auto it = form.cbegin(); it != form.cend(); ++it) {
    const QString value = it.value().toString();
    // Values of the names in encoded_names go out as they are, since encoding them again would
    // turn %20 into %2520.
    pairs.append(EncodeQueryValue(it.key()) + "=" +
                 (encoded_names.contains(it.key()) ? value.toUtf8() : EncodeQueryValue(value)));
  }
  return pairs.join('&');
}

}  // namespace AeaQt
