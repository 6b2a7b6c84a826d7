#include "models/network/open_api_signer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "local_app_service.h"
#include "open_api_verifier.h"

namespace cantiva::test {
namespace {

constexpr qint64 kNowMs = 1700000000123;

QByteArray PrivateKey() {
  QFile file(GenerateTestKeyPair().private_key_file);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

OpenApiIdentity Identity() {
  return {"0123456789abcdef0123456789abcdef", PrivateKey(), "{device-id}", "12", "10.0.0.5"};
}

TEST(OpenApiSignerTest, JsonTextIsIndentedWithSortedKeysAndAFinalLineBreak) {
  EXPECT_EQ(OpenApiSigner::JsonText({{"type", 2}, {"expiredKey", "300"}}),
            "{\n    \"expiredKey\": \"300\",\n    \"type\": 2\n}\n");
}

TEST(OpenApiSignerTest, DeviceDescriptionCarriesTheNineFields) {
  const QJsonObject device =
      QJsonDocument::fromJson(OpenApiSigner::DeviceText(Identity()).toUtf8()).object();
  const QJsonObject expected{
      {"appVer", "1.2.2"},      {"brand", "orvane"},         {"channel", "orvane"},
      {"clientIp", "10.0.0.5"}, {"deviceId", "{device-id}"}, {"deviceType", "openapi"},
      {"model", "Mac OS"},      {"os", "openapi"},           {"osVer", "12"}};
  EXPECT_EQ(device, expected);
}

TEST(OpenApiSignerTest, StringToSignListsTheParametersInCharacterOrderUnencoded) {
  const OpenApiIdentity identity = Identity();
  const QString content = OpenApiSigner::JsonText({{"expiredKey", "300"}, {"type", 2}});
  std::optional<QVariantMap> parameters =
      OpenApiSigner::Sign(content, "temp-token", identity, kNowMs);
  ASSERT_TRUE(parameters);
  EXPECT_EQ(parameters->keys(), QStringList({"accessToken", "appId", "bizContent", "device", "sign",
                                             "signType", "timestamp"}));
  const QString sign = parameters->take("sign").toString();
  const QString expected = "accessToken=temp-token&appId=" + identity.client_id +
                           "&bizContent=" + content +
                           "&device=" + OpenApiSigner::DeviceText(identity) +
                           "&signType=RSA_SHA256&timestamp=1700000000123";
  EXPECT_EQ(QString::fromUtf8(OpenApiSigner::StringToSign(*parameters)), expected);

  // The signature checks out against the public key, as the service checks it.
  QMap<QString, QString> form;
  for (auto it = parameters->cbegin(); it != parameters->cend(); ++it) {
    form.insert(it.key(), it.value().toString());
  }
  form.insert("sign", QUrl::fromPercentEncoding(sign.toLatin1()));
  EXPECT_TRUE(app_service::OpenApiVerifier::Verify(form, GenerateTestKeyPair().public_key_file));
  form.insert("timestamp", "1700000000124");
  EXPECT_FALSE(app_service::OpenApiVerifier::Verify(form, GenerateTestKeyPair().public_key_file));
}

TEST(OpenApiSignerTest, EmptyTokenAndContentAreLeftOut) {
  const std::optional<QVariantMap> parameters = OpenApiSigner::Sign("", "", Identity(), kNowMs);
  ASSERT_TRUE(parameters);
  EXPECT_EQ(parameters->keys(), QStringList({"appId", "device", "sign", "signType", "timestamp"}));
  EXPECT_FALSE(OpenApiSigner::Listing(*parameters).contains("accessToken"));
}

TEST(OpenApiSignerTest, SignatureIsPercentEncodedBase64) {
  const std::optional<QVariantMap> parameters = OpenApiSigner::Sign("{}", "t", Identity(), kNowMs);
  ASSERT_TRUE(parameters);
  const QByteArray sign = parameters->value("sign").toString().toLatin1();
  // 256 signature bytes always end in two fill characters.
  EXPECT_TRUE(sign.endsWith("%3D%3D")) << sign.toStdString();
  EXPECT_FALSE(sign.contains('+') || sign.contains('/') || sign.contains('='));
  EXPECT_EQ(QByteArray::fromBase64(QUrl::fromPercentEncoding(sign).toLatin1()).size(), 256);
}

TEST(OpenApiSignerTest, PercentEncodingKeepsOnlyTheUnreservedCharacters) {
  const struct {
    QByteArray text;
    QByteArray encoded;
  } cases[] = {{"ab+/=", "ab%2B%2F%3D"},
               {"AZaz09-._~", "AZaz09-._~"},
               {"a b", "a%20b"},
               {"\xC3\xA9", "%C3%A9"}};
  for (const auto& c : cases)
    EXPECT_EQ(OpenApiSigner::PercentEncode(c.text), c.encoded) << c.text.toStdString();
}

TEST(OpenApiSignerTest, ClientIpIsTheFirstIpv4AddressOtherThanLoopback) {
  const struct {
    QList<QHostAddress> addresses;
    QString expected;
  } cases[] = {
      {{}, "127.0.0.1"},
      {{QHostAddress("127.0.0.1"), QHostAddress("::1"), QHostAddress("fe80::1")}, "127.0.0.1"},
      {{QHostAddress("::1"), QHostAddress("10.0.0.5"), QHostAddress("192.168.1.2")}, "10.0.0.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(OpenApiSigner::ClientIpOf(c.addresses), c.expected);
}

TEST(OpenApiSignerTest, ListingLeavesOutTheTokenAndTheClientId) {
  const OpenApiIdentity identity = Identity();
  const std::optional<QVariantMap> parameters =
      OpenApiSigner::Sign("{}", "secret-token", identity, kNowMs);
  ASSERT_TRUE(parameters);
  const QString listing = OpenApiSigner::Listing(*parameters);
  EXPECT_TRUE(listing.startsWith("bizContent: {}\ndevice: {\n")) << listing.toStdString();
  EXPECT_TRUE(listing.contains("\nsignType: RSA_SHA256\ntimestamp: 1700000000123\n"));
  EXPECT_FALSE(listing.contains("secret-token"));
  EXPECT_FALSE(listing.contains(identity.client_id));
}

TEST(OpenApiSignerTest, UnreadableKeySignsNothing) {
  for (const QByteArray& key :
       {QByteArray(), QByteArray("-----BEGIN RSA PRIVATE KEY-----\nxx\n")}) {
    OpenApiIdentity identity = Identity();
    identity.signing_key = key;
    EXPECT_FALSE(OpenApiSigner::Sign("{}", "t", identity, kNowMs));
  }
}

}  // namespace
}  // namespace cantiva::test
