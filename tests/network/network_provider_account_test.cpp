/*
 * Drives the login exchange from outside: a hub signal asks for it, the local service answers the
 * refresh and login requests, and a success or failure signal brings back the result. The tests
 * then compare that reply with the requests the service saw, the stored tokens and the account
 * state. Tokens and scripted answers must be in place before the exchange is asked for. The
 * central rule is what happens to the tokens: a refused or unusable login wipes them, while a
 * login without an answer, or a failed refresh, leaves them as they were.
 */
#include <QJsonArray>

#include "models/hub/model_provider.h"
#include "models/module/home_module_service.h"
#include "models/network/network_time_limits.h"
#include "network_fixture.h"

namespace cantiva::test {
namespace {

// One answer of a login exchange.
struct LoginReply {
  // The defaults describe a failure, so a Refresh that never got an answer cannot pass for a
  // success.
  bool success = false;
  bool is_user_request = false;
  QString error;
};

class NetworkAccountTest : public NetworkFixture {
 protected:
  // Both outcomes go into one list in order of arrival, so a single wait on its size covers
  // success and failure alike.
  NetworkAccountTest() {
    On(&ModelProvider::SnRepRefreshUserInfoWithTunevaleTokenSuccessByNet,
       [this](bool is_user_request) {
         replies_.push_back({true, is_user_request, {}});
       });
    On(&ModelProvider::SnRepRefreshUserInfoWithTunevaleTokenFailByNet,
       [this](bool is_user_request, const QString& error) {
         replies_.push_back({false, is_user_request, error});
       });
  }

  // Asks for the exchange and waits for its one answer.
  LoginReply Refresh(bool is_force_refresh, bool is_user_request) {
    // Counted before the signal goes out, so the wait is right even if the answer arrives before
    // emit returns.
    const size_t before = replies_.size();
    emit hub_->SnReqRefreshUserInfoWithTunevaleTokenByNet(is_force_refresh, is_user_request);
    // The fatal ASSERT macros need a function that returns void, so a missing answer is recorded
    // here and the function still returns a value.
    EXPECT_TRUE(WaitFor([&] { return replies_.size() == before + 1; }));
    return replies_.empty() ? LoginReply{} : replies_.back();
  }

  // Keeps the order and the repeats of the service's request list, so comparing the result also
  // checks how many requests were made and which came first.
  QStringList PathsRequested() const {
    QStringList paths;
    for (const QJsonValue& request : service_->Requests()) {
      paths.append(request.toObject().value("path").toString());
    }
    return paths;
  }

  std::vector<LoginReply> replies_;
};

TEST_F(NetworkAccountTest, RefreshThenLoginStoresTheNewTokens) {
  ASSERT_TRUE(service_);
  StorePlatformTokens();
  StartProvider();
  const LoginReply reply = Refresh(false, false);
  EXPECT_TRUE(reply.success);
  EXPECT_FALSE(reply.is_user_request);
  // Two pairs of tokens are in play. The refresh renews the platform pair, which goes to the
  // store, and the login then returns the service's own pair, which the account holds.
  EXPECT_EQ(store_->entries.value(UserAccount::kAccessTokenEntry), kRefreshedAccess);
  EXPECT_EQ(store_->entries.value(UserAccount::kRefreshTokenEntry), kRefreshedRefresh);
  EXPECT_EQ(account_.getAfAccessToken(), kServiceAccess);
  EXPECT_EQ(account_.getAfRefreshToken(), kServiceRefresh);
  EXPECT_EQ(account_.getTunevaleUnionId(), kUnionId);
  EXPECT_TRUE(account_.isConnect());
  EXPECT_FALSE(account_.isRefreshing());
  // The token is one percent-encoded path segment, and the login uses the refreshed token.
  const QJsonArray requests = service_->Requests();
  ASSERT_EQ(requests.size(), 2);
  // A slash, question mark or hash left as typed would end the path segment early, and the service
  // would see a different token.
  EXPECT_EQ(requests[0].toObject().value("raw_path"), "/union/refresh/tv-refresh%2F%2B%3F%23x");
  EXPECT_EQ(requests[1].toObject().value("raw_path"), QString("/union/login/") + kRefreshedAccess);
}

TEST_F(NetworkAccountTest, SignedInAccountIsAnsweredAtOnceUnlessForced) {
  ASSERT_TRUE(service_);
  SignIn();
  StartProvider();
  EXPECT_TRUE(Refresh(false, false).success);
  // No request was made, so the first answer came from the account state alone. The forced call
  // below runs both steps, the refresh before the login.
  EXPECT_TRUE(service_->Requests().isEmpty());
  EXPECT_TRUE(Refresh(true, false).success);
  EXPECT_EQ(PathsRequested(), QStringList({QString("/union/refresh/") + kPlatformRefresh,
                                           QString("/union/login/") + kRefreshedAccess}));
}

TEST_F(NetworkAccountTest, UserRequestSkipsTheRefreshAndCarriesItsFlagBack) {
  ASSERT_TRUE(service_);
  StorePlatformTokens();
  StartProvider();
  // With the user flag set and no force, the login goes out alone and uses the stored access token
  // as it is.
  const LoginReply reply = Refresh(false, true);
  EXPECT_TRUE(reply.success);
  EXPECT_TRUE(reply.is_user_request);
  EXPECT_EQ(PathsRequested(), QStringList({QString("/union/login/") + kPlatformAccess}));
}

TEST_F(NetworkAccountTest, InvalidPlatformTokenSignsOutWithoutARequest) {
  ASSERT_TRUE(service_);
  SignIn();
  // Eight days on, the stored platform tokens no longer count as valid, so the provider signs out
  // by itself and asks the service nothing.
  now_ = now_.addDays(8);
  StartProvider();
  const LoginReply reply = Refresh(false, false);
  EXPECT_FALSE(reply.success);
  EXPECT_EQ(reply.error, "登录失败，请稍后重试～");
  EXPECT_FALSE(account_.isConnect());
  EXPECT_TRUE(store_->entries.isEmpty());
  EXPECT_TRUE(service_->Requests().isEmpty());
}

TEST_F(NetworkAccountTest, RefusedLoginsSignOut) {
  ASSERT_TRUE(service_);
  // The third body lacks the singers key and the fourth has an empty access token. Either makes
  // the login answer unusable, which ends in the same sign-out as a refusal by status. The 403
  // comes with an empty error text.
  const struct {
    QJsonObject script;
    const char* error;
  } cases[] = {
      {{{"status", 403}}, ""},
      {{{"status", 401}}, "登录失败，请重新登录～"},
      {{{"body", R"({"access_token":"a","refresh_token":"r"})"}}, "数据解析错误， 请稍后重试~"},
      {{{"body", R"({"access_token":"","refresh_token":"r","singers":[]})"}},
       "数据解析错误， 请稍后重试~"},
  };
  StartProvider();
  int blacklisted = 0;
  QObject::connect(HomeModuleService::instance(),
                   &HomeModuleService::SnUserEventAtBlackListByHomeService, &receiver_,
                   [&blacklisted] { ++blacklisted; });
  for (const auto& c : cases) {
    // Each case wipes the tokens, so they have to be stored again for the next one.
    StorePlatformTokens();
    service_->Script("/union/login/", c.script);
    const LoginReply reply = Refresh(false, true);
    EXPECT_FALSE(reply.success);
    EXPECT_EQ(reply.error, c.error);
    EXPECT_TRUE(store_->entries.isEmpty()) << c.error;
    EXPECT_TRUE(account_.getTunevaleAccessToken().isEmpty());
    EXPECT_FALSE(account_.isRefreshing());
  }
  // Only the 403 marks a blocked user, and its event follows the failure reply.
  EXPECT_TRUE(WaitFor([&blacklisted] { return blacklisted == 1; }));
}

TEST_F(NetworkAccountTest, LoginWithoutAnAnswerKeepsTheTokens) {
  ASSERT_TRUE(service_);
  // The limit of 1.5 seconds is well below the scripted delay of 6 seconds, so the login ends by
  // time-out and not by a late answer.
  const ScopedServiceTimeLimit short_limit(1500);
  StartProvider();
  const struct {
    const char* what;
    bool stop_service;
  } cases[] = {{"time-out", false}, {"connection refused", true}};
  for (const auto& c : cases) {
    StorePlatformTokens();
    if (c.stop_service) {
      service_->Stop();
    } else {
      service_->Script("/union/login/", {{"delay_ms", 6000}});
    }
    const LoginReply reply = Refresh(false, true);
    EXPECT_FALSE(reply.success) << c.what;
    EXPECT_EQ(reply.error, "登录失败，请重新登录～") << c.what;
    // Silence says nothing about the tokens, so they must survive for a later attempt, unlike
    // after a refusal, although the reply is a failure in both cases.
    EXPECT_EQ(store_->entries.value(UserAccount::kAccessTokenEntry), kPlatformAccess) << c.what;
    EXPECT_EQ(account_.getTunevaleRefreshToken(), kPlatformRefresh) << c.what;
    EXPECT_TRUE(account_.TunevaleRfTokenIsValid()) << c.what;
    EXPECT_FALSE(account_.isRefreshing()) << c.what;
  }
}

TEST_F(NetworkAccountTest, FailedOrIncompleteRefreshStillLogsInWithTheOldTokens) {
  ASSERT_TRUE(service_);
  const ScopedServiceTimeLimit short_limit(1500);
  // A late answer, an error status, half a pair and no data at all. The half pair must not be
  // stored, since it would join a new access token to an old refresh token.
  const QJsonObject scripts[] = {
      {{"delay_ms", 6000}},
      {{"status", 500}},
      {{"body", R"({"data":{"accessToken":"only-one"}})"}},
      {{"body", "{}"}},
  };
  StartProvider();
  for (const QJsonObject& script : scripts) {
    StorePlatformTokens();
    service_->Script("/union/refresh/", script);
    // A signed-in account is answered without any request, so each round forces the exchange. The
    // refresh fails, yet the reply is a success because the login still works.
    EXPECT_TRUE(Refresh(true, false).success);
    EXPECT_EQ(account_.getTunevaleAccessToken(), kPlatformAccess);
    EXPECT_EQ(service_->Requests().last().toObject().value("path"),
              QString("/union/login/") + kPlatformAccess);
  }
}

TEST_F(NetworkAccountTest, OverlappingExchangesKeepTheirOwnFlags) {
  ASSERT_TRUE(service_);
  StorePlatformTokens();
  // The delay holds the first login open while the second exchange is asked for, so both are under
  // way together.
  service_->Script("/union/login/", {{"delay_ms", 300}});
  StartProvider();
  emit hub_->SnReqRefreshUserInfoWithTunevaleTokenByNet(true, true);
  emit hub_->SnReqRefreshUserInfoWithTunevaleTokenByNet(true, false);
  ASSERT_TRUE(WaitFor([this] { return replies_.size() == 2; }));
  // The answers may come in either order, so the flags are summed and not compared by position. A
  // flag shared by both exchanges would give 0 or 2.
  int user_requests = 0;
  for (const LoginReply& reply : replies_) {
    EXPECT_TRUE(reply.success);
    user_requests += reply.is_user_request ? 1 : 0;
  }
  EXPECT_EQ(user_requests, 1);
}

}  // namespace
}  // namespace cantiva::test
