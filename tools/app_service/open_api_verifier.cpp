/*
 * Decodes form bodies and checks their RSA signature with OpenSSL. DecodeForm yields a map sorted
 * by name, StringToSign joins that map into the signed text, and Verify checks the "sign" value
 * against it. The signed text is built from decoded values, so a form must be decoded exactly once
 * before it reaches Verify.
 */
#include "open_api_verifier.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <QFile>
#include <QList>
#include <QUrl>
#include <memory>

namespace cantiva::app_service {

namespace {

QString DecodeComponent(QByteArray text) {
  // Blanks are restored before the escapes, so an escaped plus survives: "a%2Bb+c" becomes "a+b
  // c".
  text.replace('+', ' ');
  return QUrl::fromPercentEncoding(text);
}

}  // namespace

QMap<QString, QString> DecodeForm(const QByteArray& body) {
  QMap<QString, QString> form;
  for (const QByteArray& pair : body.split('&')) {
    if (pair.isEmpty()) continue;
    // Splitting at the first equals sign keeps Base64 padding: "sign=ab==" gives the value "ab==".
    // A pair without one gets an empty value, and a repeated name keeps its last value.
    const qsizetype equals = pair.indexOf('=');
    const QByteArray name = equals < 0 ? pair : pair.left(equals);
    const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
    form.insert(DecodeComponent(name), DecodeComponent(value));
  }
  return form;
}

QByteArray OpenApiVerifier::StringToSign(const QMap<QString, QString>& form) {
  QList<QByteArray> pieces;
  // QMap iterates in ascending key order, which supplies the order of the pairs. Empty values stay
  // in: b="" and a="1" give "a=1&b=".
  for (auto it = form.cbegin(); it != form.cend(); ++it) {
    if (it.key() != "sign") pieces.append((it.key() + "=" + it.value()).toUtf8());
  }
  return pieces.join('&');
}

bool OpenApiVerifier::Verify(const QMap<QString, QString>& form, const QString& public_key_file) {
  QFile file(public_key_file);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray pem = file.readAll();
  const QByteArray signature = QByteArray::fromBase64(form.value("sign").toLatin1());
  if (signature.isEmpty()) return false;
  // The BIO reads from pem without copying it, so pem must outlive it.
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), pem.size()),
                                                &BIO_free);
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
  if (!key) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                  &EVP_MD_CTX_free);
  const QByteArray message = StringToSign(form);
  // OpenSSL reports a mismatch as 0 and some errors as negative values, so only an exact 1 counts
  // as success.
  return EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
         EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                          signature.size(),
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          message.size()) == 1;
}

}  // namespace cantiva::app_service
