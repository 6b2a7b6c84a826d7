#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace cantiva {

// What every signed open-API request says about the client.
struct OpenApiIdentity {
  QString client_id;
  // PEM text of the RSA private key.
  QByteArray signing_key;
  QString device_id;
  QString os_version;
  QString client_ip;
};

// The signed parameter set of one open-API form post: "appId", "signType", "timestamp",
// "bizContent" and "accessToken" when not empty, "device" and last "sign" (the Base64
// RSA-SHA256 signature of the other parameters, percent-encoded). Iterated in ascending
// order of name.
class OpenApiSigner {
 public:
  // The parameter holding the signature, percent-encoded by Sign: a form carries its value as
  // it is.
  static constexpr char kSignName[] = "sign";

  // Null when the signing key cannot be read or refuses to sign.
  static std::optional<QVariantMap> Sign(const QString& content, const QString& access_token,
                                         const OpenApiIdentity& identity, qint64 now_ms);

  // "name=value" of every parameter in ascending order of name, unencoded, joined by "&".
  static QByteArray StringToSign(const QVariantMap& parameters);
  // RSASSA-PKCS1-v1_5 with SHA-256; null when the key cannot be read or used.
  static std::optional<QByteArray> RsaSha256(const QByteArray& message, const QByteArray& pem);
  // Every byte but letters, digits, "-", ".", "_" and "~" as "%" and two upper-case digits.
  static QByteArray PercentEncode(const QByteArray& text);

  // The map as indented JSON text with sorted keys and a final line break.
  static QString JsonText(const QVariantMap& map);
  // The device description of the client as JSON text.
  static QString DeviceText(const OpenApiIdentity& identity);
  // The first IPv4 address that is not 127.0.0.1, dotted; "127.0.0.1" when there is none.
  static QString ClientIpOf(const QList<QHostAddress>& addresses);
  // "name: value" lines of the parameters but "accessToken" and "appId", for diagnostics.
  static QString Listing(const QVariantMap& parameters);
};

}  // namespace cantiva
