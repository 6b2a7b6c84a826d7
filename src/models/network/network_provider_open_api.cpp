// The music platform's signed open API: anonymous login, the login QR-code key and its result.
#include <QDateTime>
#include <QNetworkInterface>
#include <QSysInfo>

#include "http/http_client.h"
#include "models/account/user_account.h"
#include "models/hub/model_provider.h"
#include "models/network/network_provider.h"
#include "models/network/network_settings.h"
#include "models/network/open_api_replies.h"
#include "models/network/open_api_signer.h"
#include "models/network/qr_login_result.h"
#include "models/telemetry/sensor_center.h"
#include "models/util/model_log.h"

namespace cantiva {

namespace {

constexpr char kAnonymousLoginPath[] = "/openapi/music/basic/oauth2/login/anonymous";
constexpr char kQrCodeKeyPath[] = "/openapi/music/basic/user/oauth2/qrcodekey/get/v2";
constexpr char kQrCodeResultPath[] = "/openapi/music/basic/oauth2/device/login/qrcode/get";
constexpr int kQrCodeType = 2;
constexpr char kQrCodeExpiredKey[] = "300";
constexpr char kCheckNetwork[] = "获取失败，请检查您的网络: ";
constexpr char kTryLater[] = "获取失败，请稍后重试: ";
constexpr char kParams[] = " params: ";
constexpr char kUnsigned[] = "未配置开放平台签名密钥";
constexpr char kAnonymousRefusedLog[] = "Tunevale匿名登录失败：";
constexpr char kQrCodeRefusedLog[] = "获取Tunevale二维码失败：";
constexpr char kQrResultFailedLog[] = "获取二维码结果失败：";
// A result that ends the poll as an expired code.
constexpr int kQrExpired = 800;

ModelProvider* Hub() { return ModelProvider::instance(); }

}  // namespace

// Signs content and posts it as form data. False means that signing failed and nothing was sent;
// neither callback will run then, so the caller has to report the failure itself. True says only
// that the request was started, and its outcome arrives through the callbacks.
bool NetworkProvider::PostOpenApi(const QString& path, const QVariantMap& content,
                                  const QString& access_token, QString* listing,
                                  std::function<void(const QByteArray&)> on_success,
                                  std::function<void(const QByteArray&)> on_failure) {
  // The identity is collected anew for each call, so changed credentials or network addresses
  // apply to the next request.
  const OpenApiIdentity identity{
      NetworkSettings::OpenApiClientId(), NetworkSettings::OpenApiSigningKey(),
      SensorCenter::instance()->getDeviceId(), QSysInfo::productVersion(),
      OpenApiSigner::ClientIpOf(QNetworkInterface::allAddresses())};
  const std::optional<QVariantMap> parameters =
      OpenApiSigner::Sign(OpenApiSigner::JsonText(content), access_token, identity,
                          QDateTime::currentMSecsSinceEpoch());
  if (!parameters) return false;
  // Filled before the request starts, so that callbacks sharing the string find it complete.
  if (listing != nullptr) *listing = OpenApiSigner::Listing(*parameters);
  // The signature field is also named separately: its value left Sign already percent-encoded,
  // unlike the other parameters.
  Post(NetworkSettings::OpenApiUrl() + path, Headers::kNone, {access_token})
      .bodyWithFormData(*parameters, {QString::fromLatin1(OpenApiSigner::kSignName)})
      .onSuccess(std::move(on_success))
      .onFailed(std::move(on_failure))
      .exec();
  return true;
}

// Signs with the access token stored in the account; Sign leaves the field out if that token is
// empty. Refusal, network failure and missing signature all end in SnRepRefreshTunevaleQRFail,
// with a prefix that tells a network failure from the other two.
void NetworkProvider::SlReqTunevaleLoginAnonymous() {
  const bool sent = PostOpenApi(
      kAnonymousLoginPath, {{"clientId", NetworkSettings::OpenApiClientId()}},
      UserAccount::instance()->getTunevaleAccessToken(), nullptr,
      [](const QByteArray& body) {
        const QString text = QString::fromUtf8(body);
        QString access_token;
        // False stands for an answer whose code is not 200, and the body is then logged and passed
        // on as the reason.
        if (JStr2TunevaleAnonymous(text, access_token)) {
          emit Hub()->SnRepTunevaleLoginAnonymousSuccessByNet(access_token);
          return;
        }
        MODEL_LOG(WARNING, LOG_CAT_JSON) << kAnonymousRefusedLog << text;
        emit Hub()->SnRepRefreshTunevaleQRFail(kTryLater + text);
      },
      [](const QByteArray& error) {
        emit Hub()->SnRepRefreshTunevaleQRFail(kCheckNetwork + QString::fromUtf8(error));
      });
  // The callbacks do not run for an unsent request, so this is the one place that reports a key
  // that could not sign.
  if (!sent) emit Hub()->SnRepRefreshTunevaleQRFail(kTryLater + QString(kUnsigned));
}

void NetworkProvider::SlReqTunevaleGetQRCode(const QString& temp_access_token) {
  // Shared ownership keeps the text alive for whichever callback runs after this method has
  // returned. PostOpenApi gets the bare pointer and writes through it before sending; a local
  // QString captured by reference would be gone by then.
  auto listing = std::make_shared<QString>();
  const bool sent = PostOpenApi(
      kQrCodeKeyPath, {{"expiredKey", kQrCodeExpiredKey}, {"type", kQrCodeType}}, temp_access_token,
      listing.get(),
      [listing](const QByteArray& body) {
        const QString text = QString::fromUtf8(body);
        QString url;
        QString uni_key;
        if (JStr2TunevaleQRCode(text, url, uni_key)) {
          emit Hub()->SnRepTunevaleGetQRCodeSuccessByNet(url, uni_key);
          return;
        }
        MODEL_LOG(WARNING, LOG_CAT_JSON) << kQrCodeRefusedLog << text;
        // The listing shows which parameters were sent, without the access token and the app id,
        // which Listing leaves out.
        emit Hub()->SnRepRefreshTunevaleQRFail(kTryLater + text + kParams + *listing);
      },
      [listing](const QByteArray& error) {
        emit Hub()->SnRepRefreshTunevaleQRFail(kCheckNetwork + QString::fromUtf8(error) + kParams +
                                               *listing);
      });
  if (!sent) emit Hub()->SnRepRefreshTunevaleQRFail(kTryLater + QString(kUnsigned));
}

// One poll of the QR sign-in for the code that uni_key names. Each answer that arrives is passed
// on with its status, while failures to send or to connect are only logged.
void NetworkProvider::SlReqTunevaleQueryQRResult(const QString& temp_access_token,
                                                 const QString& uni_key) {
  const bool sent = PostOpenApi(
      kQrCodeResultPath, {{"clientId", NetworkSettings::OpenApiClientId()}, {"key", uni_key}},
      temp_access_token, nullptr,
      [](const QByteArray& body) {
        QString tips;
        // Starts as expired, so unless the reader writes another status the receiver is told to
        // end the poll.
        int status = kQrExpired;
        JStr2TunevaleQRReuslt(QString::fromUtf8(body), tips, status);
        emit Hub()->SnRepTunevaleQueryQRResultSuccessByNet(tips, status);
      },
      [](const QByteArray& error) {
        // No signal goes out here, so a brief network failure is not taken for an expired code.
        MODEL_LOG(WARNING, LOG_CAT_NETWORK) << kQrResultFailedLog << QString::fromUtf8(error);
      });
  if (!sent) MODEL_LOG(WARNING, LOG_CAT_NETWORK) << kQrResultFailedLog << kUnsigned;
}

}  // namespace cantiva
