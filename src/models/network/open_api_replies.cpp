#include "models/network/open_api_replies.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

#include "models/account/user_account.h"
#include "models/util/model_log.h"

namespace cantiva {

namespace {

constexpr int kOpenApiSuccessCode = 200;
constexpr int kQrLoginConfirmed = 803;

// The "data" object of an answer whose "code" is the number 200.
std::optional<QJsonObject> DataOf(const QString& body) {
  const QJsonObject root = QJsonDocument::fromJson(body.toUtf8()).object();
  const QJsonValue code = root.value("code");
  if (!code.isDouble() || code.toDouble() != kOpenApiSuccessCode) return std::nullopt;
  return root.value("data").toObject();
}

}  // namespace

bool JStr2TunevaleAnonymous(const QString& body, QString& access_token) {
  const std::optional<QJsonObject> data = DataOf(body);
  if (!data) return false;
  access_token = data->value("accessToken").toString();
  return true;
}

bool JStr2TunevaleQRCode(const QString& body, QString& url, QString& uni_key) {
  const std::optional<QJsonObject> data = DataOf(body);
  if (!data) return false;
  url = data->value("qrCodeUrl").toString();
  uni_key = data->value("uniKey").toString();
  return true;
}

bool JStr2TunevaleQRReuslt(const QString& body, QString& tips, int& status) {
  const std::optional<QJsonObject> data = DataOf(body);
  if (!data) {
    MODEL_LOG(WARNING, LOG_CAT_JSON) << "获取Tunevale二维码失败：" << body;
    return false;
  }
  status = data->value("status").toInt(0);
  tips = data->value("msg").toString();
  if (status != kQrLoginConfirmed) return false;
  const QJsonObject pair = data->value("accessToken").toObject();
  UserAccount::instance()->setTunevaleTokenInfo(pair.value("accessToken").toString(),
                                                pair.value("refreshToken").toString());
  return true;
}

}  // namespace cantiva
