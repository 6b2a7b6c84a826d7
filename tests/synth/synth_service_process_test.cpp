/*
 * Runs the local synth service as a separate process and checks it from outside. The first test
 * calls it through the client, then stops it and searches what it printed; Stop() has to come last
 * because its result is the text being searched. The second starts the program through QProcess,
 * since there it should exit by itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/engine/access_token_source.h"
#include "ai/engine/synth_service_client.h"
#include "local_synth_service.h"
#include "synth_score_builder.h"

namespace cantiva {
namespace {

constexpr char kSecretToken[] = "child-refresh-token-51d2";

class FixedToken : public AccessTokenSource {
 public:
  QString getAfRefreshToken() const override { return kSecretToken; }
};

Nesko::Singing::SingingBaseMetadataRequest BaseRequest() {
  Nesko::Singing::SingingBaseMetadataRequest request;
  *request.mutable_scoretemplate() = test::MakeSungScore({64, 67}, 40);
  return request;
}

TEST(SynthServiceProcess, AnswersOnItsPortFollowsItsScriptAndStopsOnRequest) {
  ScopedAccessTokenSource token(std::make_shared<FixedToken>());
  // 8 is RESOURCE_EXHAUSTED in gRPC's status numbering, the code FetchWave is checked for below;
  // the metadata call has no rule and must still succeed.
  auto service = test::LocalSynthServiceProcess::Start({"--fail=FetchWave:8"});
  ASSERT_TRUE(service);
  EXPECT_GT(service->port(), 0);
  {
    const SynthServiceClient client(service->address(), {});
    Nesko::Singing::MetadataReply reply;
    ASSERT_TRUE(client.FetchBaseMetadataInput({"abc", "trace"}, BaseRequest(), &reply).ok());
    EXPECT_EQ(reply.predictedphones_size(), 8);

    Nesko::Singing::WaveReply wave;
    EXPECT_EQ(client.FetchWave({}, {}, &wave).error_code(), grpc::StatusCode::RESOURCE_EXHAUSTED);
  }

  const std::string output = service->Stop().toStdString();
  EXPECT_EQ(service->exit_code(), 0);
  EXPECT_NE(output.find("listening on 127.0.0.1:" + std::to_string(service->port())),
            std::string::npos);
  EXPECT_EQ(output.find(kSecretToken), std::string::npos) << output;
}

TEST(SynthServiceProcess, BadArgumentsEndItWithUsage) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  // 14 is a valid gRPC status number (UNAVAILABLE), so it is the method name that makes this value
  // bad.
  process.start(test::LocalSynthServiceProgram(), {"--fail=FetchSong:14"});
  ASSERT_TRUE(process.waitForFinished(10000));
  EXPECT_EQ(process.exitCode(), 2);
  const QString output = QString::fromUtf8(process.readAll());
  EXPECT_TRUE(output.contains("bad --fail value \"FetchSong:14\"")) << output.toStdString();
  EXPECT_TRUE(output.contains("usage: cantiva-synth-service"));
}

}  // namespace
}  // namespace cantiva
