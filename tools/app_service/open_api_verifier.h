#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace cantiva::app_service {

// Checks the signature of a signed open-API form: "sign" must be the Base64 text of an
// RSASSA-PKCS1-v1_5 SHA-256 signature, under the configured public key, of the other
// parameters as "name=value" pairs in ascending order of name joined by "&".
class OpenApiVerifier {
 public:
  // The text that the client must have signed.
  static QByteArray StringToSign(const QMap<QString, QString>& form);
  // False when the key file cannot be read, the signature is missing or does not match.
  static bool Verify(const QMap<QString, QString>& form, const QString& public_key_file);
};

// A form body decoded by name: "+" as a blank, then the percent escapes.
QMap<QString, QString> DecodeForm(const QByteArray& body);

}  // namespace cantiva::app_service
