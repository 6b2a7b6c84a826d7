/*
 * Hides secrets in text meant for the log, by plain search and replace; MaskedPath first cuts a
 * URL down to its encoded path and then hands it to MaskSecrets.
 */
#include "models/network/masked_path.h"

#include <QUrl>

namespace cantiva {

namespace {

constexpr char kMask[] = "***";

}  // namespace

QString MaskSecrets(QString text, const QStringList& secrets) {
  for (const QString& secret : secrets) {
    // Replacing an empty string would insert the mask around every character.
    if (secret.isEmpty()) continue;
    // The encoded form goes first: with the secret "a%", sent as "a%25", replacing the plain form
    // first would leave "***25".
    text.replace(QString::fromUtf8(QUrl::toPercentEncoding(secret)), kMask);
    text.replace(secret, kMask);
  }
  return text;
}

QString MaskedPath(const QString& url, const QStringList& secrets) {
  return MaskSecrets(QUrl(url).path(QUrl::FullyEncoded), secrets);
}

}  // namespace cantiva
