// The account-service login: the union refresh of the music platform's tokens, then the
// union login with the platform's access token.
#include <QUrl>

#include "http/http_client.h"
#include "models/account/user_account.h"
#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/module/home_module_service.h"
#include "models/network/masked_path.h"
#include "models/network/network_provider.h"
#include "models/network/network_settings.h"
#include "models/network/network_time_limits.h"
#include "models/util/model_log.h"

namespace cantiva {

namespace {

// Both paths end in a slash because the token is appended directly as the last segment.
constexpr char kUnionRefreshPath[] = "/union/refresh/";
constexpr char kUnionLoginPath[] = "/union/login/";
constexpr char kLoginTryLater[] = "登录失败，请稍后重试～";
// Shown when the login request fails, with or without an answer, except for status 403.
constexpr char kLoginAgain[] = "登录失败，请重新登录～";
// Shown when the login request succeeds but the account cannot take over its body.
constexpr char kLoginReplyUnreadable[] = "数据解析错误， 请稍后重试~";
constexpr char kLoginFailedLog[] = "==========获取AF结果失败：";
constexpr int kHttpForbidden = 403;

// A token as one path segment: percent-encoded, so that it cannot change the path.
QString TokenSegment(const QString& token) {
  // Encodes everything but letters, digits and "-._~", so the token "a/b?c" becomes "a%2Fb%3Fc"
  // and stays one segment with no query.
  return QString::fromUtf8(QUrl::toPercentEncoding(token));
}

}  // namespace

// Ends in one of three ways: an invalid refresh token signs the account out and reports failure; a
// connected account without a forced refresh reports success at once, with no request; in the
// remaining cases the network login starts and its callbacks report later. The flag
// is_user_request is only handed through to the reply here.
void NetworkProvider::SlRefreshUserInfoWithTunevaleTokenByNet(bool is_force_refresh,
                                                              bool is_user_request) {
  UserAccount* account = UserAccount::instance();
  if (!account->TunevaleRfTokenIsValid()) {
    MODEL_LOG(INFO, LOG_CAT_NETWORK)
        << "The stored Tunevale refresh token is not valid; it expires at "
        << account->getTunevaleRfTokenExpireTime().toString(settings::kExpireDateFormat);
    // Signed out before the reply, so that its receiver finds the account as the reply says.
    account->Logout();
    emit ModelProvider::instance()->SnRepRefreshUserInfoWithTunevaleTokenFailByNet(is_user_request,
                                                                                   kLoginTryLater);
    return;
  }
  if (!is_force_refresh && account->isConnect()) {
    emit ModelProvider::instance()->SnRepRefreshUserInfoWithTunevaleTokenSuccessByNet(
        is_user_request);
    return;
  }
  // Set before the first request and left alone between the two, so the token refresh and the
  // login count as one operation.
  account->setIsRefreshing(true);
  RefreshAFAccountByTunevaleTokenByNet(is_user_request);
}

// Refreshes the platform tokens if it can, then logs in. A failed refresh does not end the
// attempt: the login still runs with the access token the account already has.
void NetworkProvider::RefreshAFAccountByTunevaleTokenByNet(bool is_user_request) {
  const QString refresh_token = UserAccount::instance()->getTunevaleRefreshToken();
  // A user's request skips the refresh and logs in with the current access token. An empty refresh
  // token skips it too, as the path would end without a token.
  if (is_user_request || refresh_token.isEmpty()) {
    UnionLogin(is_user_request);
    return;
  }
  Get(NetworkSettings::AppServiceUrl() + kUnionRefreshPath + TokenSegment(refresh_token),
      Headers::kCommon, {refresh_token})
      .timeout(ServiceTimeLimitMs())
      .onSuccess([this, is_user_request](const QByteArray& body) {
        // Has to come before UnionLogin, which reads the access token from the account and would
        // otherwise send the old one.
        UserAccount::instance()->UpdateTokenByServerResult(QString::fromUtf8(body));
        UnionLogin(is_user_request);
      })
      .onFailed([this, is_user_request](const QByteArray&) { UnionLogin(is_user_request); })
      .exec();
}

void NetworkProvider::UnionLogin(bool is_user_request) {
  // Read once and kept for the whole request: it forms the path, is masked in the request log and
  // is masked again in the failure log.
  const QString access_token = UserAccount::instance()->getTunevaleAccessToken();
  Get(NetworkSettings::AppServiceUrl() + kUnionLoginPath + TokenSegment(access_token),
      Headers::kCommon, {access_token})
      .timeout(ServiceTimeLimitMs())
      .onSuccessReply([is_user_request](QNetworkReply* reply) {
        const QString body = QString::fromUtf8(reply->readAll());
        UserAccount* account = UserAccount::instance();
        // Cleared before any reply signal, so that a receiver no longer sees a refresh in
        // progress.
        account->setIsRefreshing(false);
        ModelProvider* hub = ModelProvider::instance();
        // This call both updates the account and tells whether the body was usable; false signs
        // the account out, although the HTTP request itself succeeded.
        if (account->updateInfoByServerResult(body)) {
          emit hub->SnRepRefreshUserInfoWithTunevaleTokenSuccessByNet(is_user_request);
          return;
        }
        MODEL_LOG(INFO, LOG_CAT_NETWORK) << kLoginFailedLog;
        account->Logout();
        emit hub->SnRepRefreshUserInfoWithTunevaleTokenFailByNet(is_user_request,
                                                                 kLoginReplyUnreadable);
      })
      .onFailedReply([this, is_user_request, access_token](QNetworkReply* reply) {
        // The token was captured by value, so the one masked is the one that was sent, even if the
        // account has received another since.
        OnUnionLoginFailed(is_user_request, access_token, reply);
      })
      .exec();
}

// Sorts a failed login by whether an HTTP status arrived. Without one the account stays signed in;
// with one, such as 401 or 500, it is signed out, and 403 is also announced through the home
// service.
void NetworkProvider::OnUnionLoginFailed(bool is_user_request, const QString& access_token,
                                         QNetworkReply* reply) {
  const QVariant status_attribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // The attribute is invalid when no HTTP answer came, and the log then shows 0. The decision
  // below tests the attribute itself, not this number.
  const int status = status_attribute.isValid() ? status_attribute.toInt() : 0;
  // Qt's error text names the URL, which carries the token.
  MODEL_LOG(INFO, LOG_CAT_NETWORK)
      << kLoginFailedLog << status << "，"
      << MaskSecrets(QString::fromUtf8(AeaQt::ErrorText(reply)), {access_token});
  UserAccount* account = UserAccount::instance();
  ModelProvider* hub = ModelProvider::instance();
  if (!status_attribute.isValid()) {
    // No answer (time-out, no connection) says nothing against the tokens: keep them.
    account->setIsRefreshing(false);
    emit hub->SnRepRefreshUserInfoWithTunevaleTokenFailByNet(is_user_request, kLoginAgain);
    return;
  }
  // Signed out before the signals, as in the other failure paths, so that receivers find the
  // account already logged out.
  account->Logout();
  if (status == kHttpForbidden) {
    // The login reply carries no message here; the home service's signal that follows tells its
    // receivers the reason.
    emit hub->SnRepRefreshUserInfoWithTunevaleTokenFailByNet(is_user_request, QString());
    emit HomeModuleService::instance()->SnUserEventAtBlackListByHomeService();
    return;
  }
  emit hub->SnRepRefreshUserInfoWithTunevaleTokenFailByNet(is_user_request, kLoginAgain);
}

}  // namespace cantiva
