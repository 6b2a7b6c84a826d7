/*
 * Hands the parsed poll answer to the caller as status and tips, and passes the token pair to the
 * account singleton once the login is confirmed.
 */
#include "models/network/qr_login_result.h"

#include "models/account/user_account.h"
#include "models/network/open_api_replies.h"
#include "models/util/model_log.h"

namespace cantiva {

bool JStr2TunevaleQRReuslt(const QString& body, QString& tips, int& status) {
  const std::optional<QrLoginReply> reply = ReadQrLoginReply(body);
  if (!reply) {
    MODEL_LOG(WARNING, LOG_CAT_JSON) << "获取Tunevale二维码失败：" << body;
    return false;
  }
  status = reply->status;
  tips = reply->tips;
  // False here means a readable answer that is not a confirmation, so both outputs are already
  // filled.
  if (status != QrLoginReply::kConfirmed) return false;
  UserAccount::instance()->setTunevaleTokenInfo(reply->access_token, reply->refresh_token);
  return true;
}

}  // namespace cantiva
