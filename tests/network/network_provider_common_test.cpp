#include <QJsonArray>
#include <QRegularExpression>
#include <QSysInfo>

#include "models/hub/model_provider.h"
#include "network_fixture.h"

namespace cantiva::test {
namespace {

class NetworkCommonTest : public NetworkFixture {
 protected:
  // Sends a material request and returns the headers the service received with it.
  QJsonObject HeadersOfOneRequest() {
    int replies = 0;
    const auto count = [&replies] { ++replies; };
    const auto success = QObject::connect(hub_.get(), &ModelProvider::SnRepMaterialDataSuccessByNet,
                                          &receiver_, count);
    const auto failure =
        QObject::connect(hub_.get(), &ModelProvider::SnRepMaterialDataFailByNet, &receiver_, count);
    const int before = service_->Requests().size();
    emit hub_->SnReqMaterialData("");
    EXPECT_TRUE(WaitFor([&replies] { return replies == 1; }));
    QObject::disconnect(success);
    QObject::disconnect(failure);
    const QJsonArray requests = service_->Requests();
    EXPECT_EQ(requests.size(), before + 1);
    return requests.last().toObject().value("headers").toObject();
  }
};

TEST_F(NetworkCommonTest, EveryServiceRequestCarriesTheSevenCommonHeaders) {
  ASSERT_TRUE(service_);
  StartProvider();
  const QJsonObject headers = HeadersOfOneRequest();
  EXPECT_EQ(headers.value("partnerid"), "656");
  EXPECT_EQ(headers.value("application-version-code"), "40");
  EXPECT_EQ(headers.value("application-version-name"), "1.2.2");
  EXPECT_EQ(headers.value("platform-with-version"), QSysInfo::prettyProductName());
  EXPECT_EQ(headers.value("architecture-abi"), QSysInfo::currentCpuArchitecture());
  // Signed out: the scheme and its blank, nothing after it.
  EXPECT_EQ(headers.value("authorization"), "Bearer ");
  const QString trace_id = headers.value("traceid").toString();
  EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                  .match(trace_id)
                  .hasMatch())
      << trace_id.toStdString();
  EXPECT_EQ(trace_id, NetworkProvider::TraceId());

  SignIn();
  const QJsonObject signed_in = HeadersOfOneRequest();
  EXPECT_EQ(signed_in.value("authorization"), QString("Bearer ") + kServiceRefresh);
  EXPECT_EQ(signed_in.value("traceid"), trace_id);
}

TEST_F(NetworkCommonTest, EachStartOfTheNetworkThreadHasANewTraceId) {
  ASSERT_TRUE(service_);
  StartProvider();
  const QString first = HeadersOfOneRequest().value("traceid").toString();
  // Releasing the hub ends the settings store too; the next run opens it again.
  ReleaseAndWait();
  hub_->InitLocalSave();
  StartProvider();
  const QString second = HeadersOfOneRequest().value("traceid").toString();
  EXPECT_FALSE(first.isEmpty());
  EXPECT_NE(first, second);
  EXPECT_EQ(second, NetworkProvider::TraceId());
}

TEST_F(NetworkCommonTest, TheTokenGoesOnlyToConfiguredServiceAddresses) {
  ASSERT_TRUE(service_);
  SignIn();
  StartProvider();
  int replies = 0;
  On(&ModelProvider::SnRepTaskStartUpload, [&replies](const QString&) { ++replies; });
  const struct {
    QString vocal_to_midi_url;
    QString authorization;
  } cases[] = {
      // The same service under another host name is another address.
      {QString(service_->base_url()).replace("127.0.0.1", "localhost") + "/utils/", "Bearer "},
      {service_->base_url() + "/utils/", QString("Bearer ") + kServiceRefresh},
  };
  for (const auto& c : cases) {
    log_center_.setA2MUrl(c.vocal_to_midi_url);
    const int before = replies;
    emit hub_->SnReqCheckTaskStatus("hash", true, "wav2midi", "wav");
    ASSERT_TRUE(WaitFor([&] { return replies == before + 1; }))
        << c.vocal_to_midi_url.toStdString();
    const QJsonObject headers = service_->Requests().last().toObject().value("headers").toObject();
    EXPECT_EQ(headers.value("authorization"), c.authorization) << c.vocal_to_midi_url.toStdString();
    EXPECT_EQ(headers.value("partnerid"), "656");
  }
}

}  // namespace
}  // namespace cantiva::test
