/*
 * Turns open-API answers into plain values. Each reader goes through DataOf, which rejects an
 * answer by its code before any field is read, so on failure the output arguments keep what the
 * caller put there.
 */
#include "models/network/open_api_replies.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace cantiva {

namespace {

constexpr int kOpenApiSuccessCode = 200;

// The "data" object of an answer whose "code" is the number 200.
std::optional<QJsonObject> DataOf(const QString& body) {
  const QJsonObject root = QJsonDocument::fromJson(body.toUtf8()).object();
  const QJsonValue code = root.value("code");
  // A code sent as the string "200" is refused, as is a body that is not JSON, whose root is
  // empty.
  if (!code.isDouble() || code.toDouble() != kOpenApiSuccessCode) return std::nullopt;
  // Missing data gives an empty object, so the readers then succeed with empty strings.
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

std::optional<QrLoginReply> ReadQrLoginReply(const QString& body) {
  const std::optional<QJsonObject> data = DataOf(body);
  if (!data) return std::nullopt;
  QrLoginReply reply;
  reply.status = data->value("status").toInt(0);
  reply.tips = data->value("msg").toString();
  // Only in this state is accessToken read as an object holding both tokens; otherwise they stay
  // empty.
  if (reply.status == QrLoginReply::kConfirmed) {
    const QJsonObject pair = data->value("accessToken").toObject();
    reply.access_token = pair.value("accessToken").toString();
    reply.refresh_token = pair.value("refreshToken").toString();
  }
  return reply;
}

}  // namespace cantiva
