#pragma once

#include <QByteArray>
#include <QString>

#include "view/shell/qaes_encryption.h"

namespace cantiva {

// Turns a text into Base64 AES ciphertext and back: AES-128 in ECB mode with zero padding,
// keyed by the MD5 digest of a key string of 32 upper-case hexadecimal characters. Without a
// key string of that form nothing is encrypted or decrypted and the result is "". Decoding
// leaves the padding: a text whose UTF-8 form is not whole blocks comes back followed by NUL
// characters.
class TextCipher {
 public:
  explicit TextCipher(const QString& key_string);

  bool usable() const { return !key_.isEmpty(); }
  QString Encode(const QString& text) const;
  QString Decode(const QString& text) const;

 private:
  QByteArray key_;
  QAESEncryption aes_{QAESEncryption::AES_128, QAESEncryption::ECB, QAESEncryption::ZERO};
};

// The program's text cipher, keyed by the environment variable CANTIVA_STRING_KEY, read at
// first use. No key is built in or stored.
class EncryptionUtils {
 public:
  static constexpr char kKeyVariable[] = "CANTIVA_STRING_KEY";

  EncryptionUtils() = delete;

  static QString encodeStr(const QString& text);
  static QString decodeStr(const QString& text);
};

}  // namespace cantiva
