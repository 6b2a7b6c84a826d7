#include <QJsonArray>
#include <QUrl>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/network/open_api_signer.h"
#include "network_fixture.h"

namespace cantiva::test {
namespace {

class NetworkOpenApiTest : public NetworkFixture {
 protected:
  NetworkOpenApiTest() {
    On(&ModelProvider::SnRepRefreshTunevaleQRFail,
       [this](const QString& error) { events_.append("fail:" + error); });
    On(&ModelProvider::SnRepTunevaleLoginAnonymousSuccessByNet,
       [this](const QString& token) { events_.append(QString("anonymous:") + token); });
    On(&ModelProvider::SnRepTunevaleGetQRCodeSuccessByNet,
       [this](const QString& url, const QString& key) { events_.append("qr:" + url + "|" + key); });
    On(&ModelProvider::SnRepTunevaleQueryQRResultSuccessByNet,
       [this](const QString& tips, int status) {
         // What a receiver of the result finds stored at that moment.
         events_.append(QString("result:%1|%2|%3")
                            .arg(tips)
                            .arg(status)
                            .arg(store_->entries.value(UserAccount::kAccessTokenEntry)));
       });
  }

  QString NextEvent() {
    const qsizetype before = events_.size();
    EXPECT_TRUE(WaitFor([&] { return events_.size() > before; }));
    return events_.value(before);
  }

  QJsonObject LastRequest() const { return service_->Requests().last().toObject(); }

  QStringList events_;
};

TEST_F(NetworkOpenApiTest, QrCodeKeyIsASignedFormTheServiceAccepts) {
  ASSERT_TRUE(service_);
  StartProvider();
  emit hub_->SnReqTunevaleGetQRCodeByNet("temp-token");
  EXPECT_EQ(NextEvent(), "qr:https://tunevale.example/qr?code=1|uni-key-1");
  const QJsonObject request = LastRequest();
  EXPECT_EQ(request.value("path"), "/openapi/music/basic/user/oauth2/qrcodekey/get/v2");
  EXPECT_TRUE(request.value("signature_valid").toBool());
  EXPECT_EQ(request.value("headers")["content-type"], "application/x-www-form-urlencoded");
  EXPECT_FALSE(request.value("headers").toObject().contains("partnerid"));
  const QJsonObject form = request.value("form").toObject();
  EXPECT_EQ(form.keys(), QStringList({"accessToken", "appId", "bizContent", "device", "sign",
                                      "signType", "timestamp"}));
  const QString string_to_sign = request.value("string_to_sign").toString();
  const QString expected =
      "accessToken=temp-token&appId=" + QString(kClientId) +
      "&bizContent={\n    \"expiredKey\": \"300\",\n    \"type\": 2\n}\n&device=" +
      form.value("device").toString() +
      "&signType=RSA_SHA256&timestamp=" + form.value("timestamp").toString();
  EXPECT_EQ(string_to_sign, expected);
  EXPECT_TRUE(form.value("device").toString().contains("\"deviceType\": \"openapi\""));
  // On the wire the Base64 signature is percent-encoded once; the service decodes it back.
  const QString body = request.value("body").toString();
  const qsizetype at = body.indexOf("&sign=") + 6;
  const QString wire_sign = body.mid(at, body.indexOf('&', at) - at);
  EXPECT_TRUE(wire_sign.endsWith("%3D%3D")) << wire_sign.toStdString();
  EXPECT_EQ(wire_sign.toLatin1(),
            OpenApiSigner::PercentEncode(form.value("sign").toString().toLatin1()));
  EXPECT_FALSE(wire_sign.contains('+') || wire_sign.contains('/') || wire_sign.contains('='));
}

TEST_F(NetworkOpenApiTest, ATokenHoldingAnEscapeReachesTheServiceAsItIsAndItsSignatureHolds) {
  ASSERT_TRUE(service_);
  StartProvider();
  emit hub_->SnReqTunevaleGetQRCodeByNet("tok%41en+/=");
  EXPECT_TRUE(NextEvent().startsWith("qr:"));
  EXPECT_EQ(LastRequest().value("form")["accessToken"], "tok%41en+/=");
  EXPECT_TRUE(LastRequest().value("signature_valid").toBool());
}

TEST_F(NetworkOpenApiTest, EmptyTemporaryTokenIsLeftOut) {
  ASSERT_TRUE(service_);
  StartProvider();
  emit hub_->SnReqTunevaleGetQRCodeByNet("");
  EXPECT_TRUE(NextEvent().startsWith("qr:"));
  EXPECT_FALSE(LastRequest().value("form").toObject().contains("accessToken"));
  EXPECT_TRUE(LastRequest().value("string_to_sign").toString().startsWith("appId="));
}

TEST_F(NetworkOpenApiTest, AnonymousLoginSendsTheClientIdAndTheStoredToken) {
  ASSERT_TRUE(service_);
  StorePlatformTokens();
  StartProvider();
  emit hub_->SnReqTunevaleLoginAnonymousByNet();
  EXPECT_EQ(NextEvent(), QString("anonymous:") + kAnonymousAccess);
  const QJsonObject form = LastRequest().value("form").toObject();
  EXPECT_EQ(form.value("accessToken"), kPlatformAccess);
  EXPECT_EQ(form.value("bizContent"), QString("{\n    \"clientId\": \"%1\"\n}\n").arg(kClientId));
  EXPECT_TRUE(LastRequest().value("signature_valid").toBool());
}

TEST_F(NetworkOpenApiTest, RefusedOrFailedRequestsAnswerWithTheirTexts) {
  ASSERT_TRUE(service_);
  StartProvider();
  service_->Script("/openapi/", {{"body", R"({"code":500})"}});
  emit hub_->SnReqTunevaleLoginAnonymousByNet();
  EXPECT_EQ(NextEvent(), R"(fail:获取失败，请稍后重试: {"code":500})");
  emit hub_->SnReqTunevaleGetQRCodeByNet("temp-token");
  const QString refused = NextEvent();
  EXPECT_TRUE(refused.startsWith(R"(fail:获取失败，请稍后重试: {"code":500} params: bizContent: )"))
      << refused.toStdString();
  EXPECT_FALSE(refused.contains("temp-token"));
  EXPECT_FALSE(refused.contains(kClientId));

  service_->Script("/openapi/", {{"status", 502}});
  emit hub_->SnReqTunevaleGetQRCodeByNet("temp-token");
  const QString failed = NextEvent();
  EXPECT_TRUE(failed.startsWith("fail:获取失败，请检查您的网络: ")) << failed.toStdString();
  EXPECT_TRUE(failed.contains(" params: bizContent: "));
  EXPECT_FALSE(failed.contains("temp-token"));
}

TEST_F(NetworkOpenApiTest, QrResultStoresTheTokensBeforeItsReply) {
  ASSERT_TRUE(service_);
  StartProvider();
  emit hub_->SnReqTunevaleQueryQRResultByNet("temp-token", "key-801");
  EXPECT_EQ(NextEvent(), "result:等待扫码|801|");
  emit hub_->SnReqTunevaleQueryQRResultByNet("temp-token", "key-803");
  EXPECT_EQ(NextEvent(), QString("result:登录成功|803|") + kQrAccess);
  EXPECT_EQ(store_->entries.value(UserAccount::kRefreshTokenEntry), kQrRefresh);
  EXPECT_TRUE(account_.TunevaleRfTokenIsValid());
  const QJsonObject form = LastRequest().value("form").toObject();
  EXPECT_EQ(form.value("bizContent"),
            QString("{\n    \"clientId\": \"%1\",\n    \"key\": \"key-803\"\n}\n").arg(kClientId));

  service_->Script("/openapi/", {{"body", R"({"code":500,"data":{"status":803}})"}});
  emit hub_->SnReqTunevaleQueryQRResultByNet("temp-token", "key-803");
  EXPECT_EQ(NextEvent(), QString("result:|800|") + kQrAccess);
}

TEST_F(NetworkOpenApiTest, QrResultWithoutAnAnswerRepliesNothing) {
  ASSERT_TRUE(service_);
  StartProvider();
  service_->Script("/openapi/music/basic/oauth2/device/", {{"status", 500}});
  emit hub_->SnReqTunevaleQueryQRResultByNet("temp-token", "key-803");
  emit hub_->SnReqTunevaleGetQRCodeByNet("temp-token");
  // The key request was sent after the result poll; its reply is the first to arrive.
  EXPECT_TRUE(NextEvent().startsWith("qr:"));
  EXPECT_TRUE(
      WaitFor([this] { return logs_.Contains(google::GLOG_WARNING, "获取二维码结果失败："); }));
  EXPECT_EQ(events_.size(), 1);
}

TEST_F(NetworkOpenApiTest, WithoutASigningKeyNothingIsSent) {
  ASSERT_TRUE(service_);
  hub_->LocalReqPutData(settings::kGroupNetwork, settings::kNetworkOpenApiSigningKeyFile,
                        service_->folder() + "/missing.pem");
  StartProvider();
  emit hub_->SnReqTunevaleLoginAnonymousByNet();
  EXPECT_EQ(NextEvent(), "fail:获取失败，请稍后重试: 未配置开放平台签名密钥");
  emit hub_->SnReqTunevaleGetQRCodeByNet("temp-token");
  EXPECT_EQ(NextEvent(), "fail:获取失败，请稍后重试: 未配置开放平台签名密钥");
  EXPECT_TRUE(service_->Requests().isEmpty());
}

}  // namespace
}  // namespace cantiva::test
