/*
 * Sets up networking tests against a local application service and checks the logs for secrets at
 * the end. The constructor opens the settings store, starts the service and writes its addresses
 * into the settings; a test then calls StartProvider, and StorePlatformTokens or SignIn when it
 * needs an account. The destructor stops the provider before it scans everything LogCapture
 * gathered.
 */
#include "network_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QUrl>

#include "models/local/setting_keys.h"

namespace cantiva::test {

QJsonObject NetworkFixture::DefaultConfig() {
  const QJsonObject user{{"tunevale_access_token", kPlatformAccess},
                         {"tunevale_refresh_token", kPlatformRefresh},
                         {"refreshed_access_token", kRefreshedAccess},
                         {"refreshed_refresh_token", kRefreshedRefresh},
                         {"access_token", kServiceAccess},
                         {"refresh_token", kServiceRefresh},
                         {"user", QJsonObject{{"name", "歌手"}, {"unionId", kUnionId}}},
                         {"singers", QJsonArray()}};
  const QJsonObject confirmed{
      {"status", 803},
      {"msg", "登录成功"},
      {"accessToken", QJsonObject{{"accessToken", kQrAccess}, {"refreshToken", kQrRefresh}}}};
  const QJsonObject open_api{
      {"public_key_file", GenerateTestKeyPair().public_key_file},
      {"anonymous_access_token", kAnonymousAccess},
      {"qr_code_url", "https://tunevale.example/qr?code=1"},
      {"uni_key", "uni-key-1"},
      {"qr_results", QJsonObject{{"key-803", confirmed},
                                 {"key-801", QJsonObject{{"status", 801}, {"msg", "等待扫码"}}}}}};
  return {{"users", QJsonArray{user}}, {"open_api", open_api}};
}

NetworkFixture::NetworkFixture() {
  QCoreApplication::setApplicationVersion("1.2.2");
  // The settings store has to be opened before the LocalReqPutData calls below write to it.
  hub_->InitLocalSave();
  service_ = LocalAppService::Start(DefaultConfig());
  // On failure service_ stays null and no address is written, so a test should check service_
  // before relying on it.
  if (!service_) return;
  const QString base = service_->base_url();
  hub_->LocalReqPutData(settings::kGroupNetwork, settings::kNetworkAppServiceUrl, base);
  hub_->LocalReqPutData(settings::kGroupNetwork, settings::kNetworkOpenApiUrl, base);
  hub_->LocalReqPutData(settings::kGroupNetwork, settings::kNetworkFeedbackUrl,
                        base + "/report/feedback");
  hub_->LocalReqPutData(settings::kGroupNetwork, settings::kNetworkOpenApiClientId, kClientId);
  hub_->LocalReqPutData(settings::kGroupNetwork, settings::kNetworkOpenApiSigningKeyFile,
                        GenerateTestKeyPair().private_key_file);
}

NetworkFixture::~NetworkFixture() {
  // The provider's thread uses the account and the hub: stop it while both are still here.
  ReleaseAndWait();
  QFile key(GenerateTestKeyPair().private_key_file);
  if (!key.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read the test signing key";
    return;
  }
  // The second line of the key file stands for the whole key, as a log that dumped the file would
  // contain it.
  QStringList secrets{kPlatformAccess,
                      kPlatformRefresh,
                      kRefreshedAccess,
                      kRefreshedRefresh,
                      kServiceAccess,
                      kServiceRefresh,
                      kAnonymousAccess,
                      kQrAccess,
                      kQrRefresh,
                      kClientId,
                      QString::fromLatin1(key.readAll()).split('\n').value(1)};
  // A secret may show up as sent or percent-encoded, as in a URL.
  for (const QString& secret : QStringList(secrets)) {
    secrets.append(QString::fromLatin1(QUrl::toPercentEncoding(secret)));
  }
  QStringList lines = logs_.qt_messages();
  for (const auto& record : logs_.records()) lines.append(QString::fromStdString(record.text));
  for (const QString& line : lines) {
    for (const QString& secret : secrets) {
      EXPECT_EQ(line.indexOf(secret), -1) << "logged a secret: " << line.toStdString();
    }
  }
}

void NetworkFixture::StartProvider() {
  bool ready = false;
  // Connected before InitNetwork so that the signal cannot be missed. With receiver_ as context,
  // the lambda runs on that object's thread, so the plain bool needs no lock.
  const auto connection = QObject::connect(hub_.get(), &ModelProvider::SnNetworkInitSuccess,
                                           &receiver_, [&ready] { ready = true; });
  hub_->InitNetwork();
  ASSERT_TRUE(WaitFor([&ready] { return ready; }));
  QObject::disconnect(connection);
}

void NetworkFixture::StorePlatformTokens() {
  account_.setTunevaleTokenInfo(kPlatformAccess, kPlatformRefresh);
}

void NetworkFixture::SignIn() {
  StorePlatformTokens();
  // These are the values DefaultConfig gives the service for its one user, so the account and the
  // service agree.
  account_.setAfAccessToken(kServiceAccess);
  account_.setAfRefreshToken(kServiceRefresh);
  account_.setTunevaleUnionId(kUnionId);
}

}  // namespace cantiva::test
