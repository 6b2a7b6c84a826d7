/*
 * Builds the signed parameter set for an open-API request. Sign gathers the fields, StringToSign
 * joins them into one text, RsaSha256 signs it through OpenSSL, and the encoded signature joins
 * the map last. Nothing is stored between calls; credentials, device data and time come in as
 * arguments.
 */
#include "models/network/open_api_signer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <QJsonDocument>
#include <QList>
#include <memory>

namespace cantiva {

namespace {

constexpr char kSignType[] = "RSA_SHA256";
constexpr char kAppVersion[] = "1.2.2";
constexpr char kBrand[] = "orvane";
constexpr char kDeviceType[] = "openapi";
constexpr char kDeviceModel[] = "Mac OS";
constexpr char kLoopbackIpv4[] = "127.0.0.1";

}  // namespace

std::optional<QVariantMap> OpenApiSigner::Sign(const QString& content, const QString& access_token,
                                               const OpenApiIdentity& identity, qint64 now_ms) {
  QVariantMap parameters{{"appId", identity.client_id},
                         {"signType", kSignType},
                         {"timestamp", QString::number(now_ms)}};
  // Empty fields are left out altogether, so they appear neither in the signed text nor in the
  // request.
  if (!content.isEmpty()) parameters.insert("bizContent", content);
  if (!access_token.isEmpty()) parameters.insert("accessToken", access_token);
  parameters.insert("device", DeviceText(identity));
  // All other parameters must be in the map by now: one added or changed later would not be
  // covered by the signature.
  const std::optional<QByteArray> signature =
      RsaSha256(StringToSign(parameters), identity.signing_key);
  if (!signature) return std::nullopt;
  // Base64 can contain "+", "/" and "=", which become %2B, %2F and %3D.
  parameters.insert(kSignName, QString::fromLatin1(PercentEncode(signature->toBase64())));
  return parameters;
}

// QVariantMap iterates in key order, which makes the text independent of insertion order:
// timestamp 5 and appId a give "appId=a&timestamp=5". Values go in as they are, without escaping.
QByteArray OpenApiSigner::StringToSign(const QVariantMap& parameters) {
  QList<QByteArray> pieces;
  for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
    pieces.append((it.key() + "=" + it.value().toString()).toUtf8());
  }
  return pieces.join('&');
}

// Gives nothing for an empty or unreadable PEM, a key that is not RSA, or a failed OpenSSL step.
// The smart pointers free the OpenSSL objects on each of these exits.
std::optional<QByteArray> OpenApiSigner::RsaSha256(const QByteArray& message,
                                                   const QByteArray& pem) {
  if (pem.isEmpty()) return std::nullopt;
  // The BIO reads pem in place without copying it, so pem must outlive it.
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), pem.size()),
                                                &BIO_free);
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
  if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA) return std::nullopt;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                  &EVP_MD_CTX_free);
  const auto* data = reinterpret_cast<const unsigned char*>(message.constData());
  size_t length = 0;
  // With a null output buffer the call only reports the largest signature size, 256 bytes for a
  // 2048-bit key.
  if (EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
      EVP_DigestSign(context.get(), nullptr, &length, data, message.size()) != 1) {
    return std::nullopt;
  }
  QByteArray signature(static_cast<qsizetype>(length), '\0');
  if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                     data, message.size()) != 1) {
    return std::nullopt;
  }
  // The second call stores the actual length, which may be below the reported maximum.
  signature.resize(static_cast<qsizetype>(length));
  return signature;
}

QByteArray OpenApiSigner::PercentEncode(const QByteArray& text) { return text.toPercentEncoding(); }

// The indented text, line breaks included, is part of what gets signed, so the same string has to
// be signed and sent.
QString OpenApiSigner::JsonText(const QVariantMap& map) {
  return QString::fromUtf8(QJsonDocument::fromVariant(map).toJson(QJsonDocument::Indented));
}

QString OpenApiSigner::DeviceText(const OpenApiIdentity& identity) {
  return JsonText({{"appVer", kAppVersion},
                   {"brand", kBrand},
                   {"channel", kBrand},
                   {"clientIp", identity.client_ip},
                   {"deviceId", identity.device_id},
                   {"deviceType", kDeviceType},
                   {"model", kDeviceModel},
                   {"os", kDeviceType},
                   {"osVer", identity.os_version}});
}

QString OpenApiSigner::ClientIpOf(const QList<QHostAddress>& addresses) {
  for (const QHostAddress& address : addresses) {
    if (address.protocol() == QAbstractSocket::IPv4Protocol &&
        address != QHostAddress(QHostAddress::LocalHost)) {
      return address.toString();
    }
  }
  return kLoopbackIpv4;
}

QString OpenApiSigner::Listing(const QVariantMap& parameters) {
  QString listing;
  for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
    // The listing ends up in user-visible failure messages, so the token and the app id stay out
    // of it.
    if (it.key() == "accessToken" || it.key() == "appId") continue;
    listing += it.key() + ": " + it.value().toString() + "\n";
  }
  return listing;
}

}  // namespace cantiva
