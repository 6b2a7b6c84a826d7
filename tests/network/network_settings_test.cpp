#include "models/network/network_settings.h"

#include <gtest/gtest.h>

#include "hub_fixture.h"
#include "models/local/setting_keys.h"

namespace cantiva::test {
namespace {

class NetworkSettingsTest : public HubFixture {
 protected:
  NetworkSettingsTest() {
    hub_->InitLocalSave();
    Put(settings::kNetworkAppServiceUrl, "https://api.example.com/");
    Put(settings::kNetworkOpenApiUrl, "https://open.example.com:8443");
    Put(settings::kNetworkFeedbackUrl, "http://127.0.0.1:9000/report/feedback");
  }

  void Put(const char* key, const QString& value) {
    hub_->LocalReqPutData(settings::kGroupNetwork, key, value);
  }
};

TEST_F(NetworkSettingsTest, BaseAddressesLoseTheirTrailingSlash) {
  EXPECT_EQ(NetworkSettings::AppServiceUrl(), "https://api.example.com");
  EXPECT_EQ(NetworkSettings::OpenApiUrl(), "https://open.example.com:8443");
}

// A setting of the user's wins; without one the environment names the loopback services.
class NetworkSettingsDefaultsTest : public HubFixture {
 protected:
  NetworkSettingsDefaultsTest() { hub_->InitLocalSave(); }
  ~NetworkSettingsDefaultsTest() override {
    for (const char* name : kVariables) qunsetenv(name);
  }
  static constexpr const char* kVariables[] = {"CANTIVA_APP_SERVICE_BASE_URL",
                                               "CANTIVA_OPEN_API_BASE_URL"};
};

TEST_F(NetworkSettingsDefaultsTest, WithoutASettingTheEnvironmentNamesEachService) {
  for (const char* name : kVariables) qunsetenv(name);
  EXPECT_EQ(NetworkSettings::AppServiceUrl(), settings::kNetworkAppServiceUrlDefault);
  EXPECT_EQ(NetworkSettings::OpenApiUrl(), settings::kNetworkOpenApiUrlDefault);
  qputenv("CANTIVA_APP_SERVICE_BASE_URL", "http://127.0.0.1:4321/");
  qputenv("CANTIVA_OPEN_API_BASE_URL", "http://127.0.0.1:4322/");
  EXPECT_EQ(NetworkSettings::AppServiceUrl(), "http://127.0.0.1:4321");
  EXPECT_EQ(NetworkSettings::OpenApiUrl(), "http://127.0.0.1:4322");
  hub_->LocalReqPutData(settings::kGroupNetwork, settings::kNetworkOpenApiUrl,
                        "https://open.example.com");
  EXPECT_EQ(NetworkSettings::OpenApiUrl(), "https://open.example.com");
}

TEST_F(NetworkSettingsTest, ServiceAddressesMatchBySchemeHostAndPort) {
  const struct {
    const char* url;
    bool service;
  } cases[] = {
      {"https://api.example.com/utils/?a=1", true},
      {"https://API.example.com:443/x", true},
      {"http://api.example.com/x", false},
      {"https://api.example.com:8443/x", false},
      {"https://api.example.com.evil.net/x", false},
      {"https://open.example.com:8443/openapi", true},
      {"https://open.example.com/openapi", false},
      {"http://127.0.0.1:9000/utils/", true},
      {"http://localhost:9000/utils/", false},
      {"not a url", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NetworkSettings::IsServiceAddress(QUrl(c.url)), c.service) << c.url;
  }
}

TEST_F(NetworkSettingsTest, SigningKeyIsReadFromItsFileAndHasNoDefault) {
  EXPECT_TRUE(NetworkSettings::OpenApiSigningKey().isEmpty());
  EXPECT_TRUE(NetworkSettings::OpenApiClientId().isEmpty());
  const QString path = dir_.path() + "/key.pem";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("PEM TEXT");
  file.close();
  Put(settings::kNetworkOpenApiSigningKeyFile, path);
  EXPECT_EQ(NetworkSettings::OpenApiSigningKey(), "PEM TEXT");
}

}  // namespace
}  // namespace cantiva::test
