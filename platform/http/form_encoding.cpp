#include "form_encoding.h"

#include <QList>

namespace AeaQt {

namespace {

bool IsUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

QByteArray EncodeQueryValue(const QString& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const QByteArray bytes = value.toUtf8();
  QByteArray encoded;
  encoded.reserve(bytes.size() * 3);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    const bool kept_escape =
        c == '%' && i + 2 < bytes.size() && IsHexDigit(bytes[i + 1]) && IsHexDigit(bytes[i + 2]);
    if (IsUnreserved(c) || kept_escape) {
      encoded.append(c);
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    encoded.append('%').append(kHex[byte >> 4]).append(kHex[byte & 0x0F]);
  }
  return encoded;
}

QByteArray EncodeForm(const QVariantMap& form) {
  QList<QByteArray> pairs;
  for (auto it = form.cbegin(); it != form.cend(); ++it) {
    pairs.append(EncodeQueryValue(it.key()) + "=" + EncodeQueryValue(it.value().toString()));
  }
  return pairs.join('&');
}

}  // namespace AeaQt
