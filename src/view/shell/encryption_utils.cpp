/*
 * Encrypts text to Base64 and back with a key derived once, in the constructor. A key string of
 * the wrong form leaves the key empty, and both directions then give an empty result. The static
 * functions share one cipher built at first use, so later changes to the environment variable have
 * no effect.
 */
#include "view/shell/encryption_utils.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace cantiva {

namespace {

bool IsKeyString(const QString& key_string) {
  static const QRegularExpression kKeyForm("^[0-9A-F]{32}$");
  return kKeyForm.match(key_string).hasMatch();
}

const TextCipher& ProgramCipher() {
  static const TextCipher cipher(qEnvironmentVariable(EncryptionUtils::kKeyVariable));
  return cipher;
}

}  // namespace

TextCipher::TextCipher(const QString& key_string) {
  if (IsKeyString(key_string)) {
    // An MD5 digest has 16 bytes, exactly the key length AES-128 takes.
    key_ = QCryptographicHash::hash(key_string.toUtf8(), QCryptographicHash::Md5);
  }
}

QString TextCipher::Encode(const QString& text) const {
  if (!usable()) return QString();
  return QString::fromLatin1(aes_.encode(text.toUtf8(), key_).toBase64());
}

QString TextCipher::Decode(const QString& text) const {
  if (!usable()) return QString();
  return QString::fromUtf8(aes_.decode(QByteArray::fromBase64(text.toLatin1()), key_));
}

QString EncryptionUtils::encodeStr(const QString& text) { return ProgramCipher().Encode(text); }

QString EncryptionUtils::decodeStr(const QString& text) { return ProgramCipher().Decode(text); }

}  // namespace cantiva
