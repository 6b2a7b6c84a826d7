// The local synthesis service sings the local world's singers and names any other it is asked
// for.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <set>
#include <string>

#include "known_singers.h"
#include "local_world.h"
#include "synth_score_builder.h"
#include "synth_service.h"

namespace cantiva::local_world {
namespace {

// Takes the voices from the world's own service configuration and gives them to the synthesis
// service, whose handlers the tests call as plain functions without a channel.
class WorldSynthesisTest : public ::testing::Test {
 protected:
  // Done here and not in a constructor because ASSERT needs a void function to return from.
  void SetUp() override {
    QString error;
    const auto world = EnsureLocalWorld(dir_.filePath("world"), &error);
    ASSERT_TRUE(world) << error.toStdString();
    std::string read_error;
    const auto fonts =
        synth::FontsOfServiceConfig(world->app_service_config.toStdString(), &read_error);
    ASSERT_TRUE(fonts) << read_error;
    fonts_ = *fonts;
    // service_ already holds this same control, so the list takes effect although it is set after
    // the service was built.
    control_->known_singers().Set(fonts_);
  }

  // Sings a two-note score with the given font, so the outcome depends on the voice alone.
  grpc::Status Wave(const std::string& font) {
    Nesko::Singing::SingingRequest request;
    request.set_fontname(font);
    *request.mutable_scoretemplate() = test::MakeSungScore({60, 64}, 40);
    grpc::ServerContext context;
    Nesko::Singing::WaveReply reply;
    return service_.FetchWave(&context, &request, &reply);
  }

  QTemporaryDir dir_;
  std::set<std::string> fonts_;
  std::shared_ptr<synth::SynthServiceControl> control_ =
      std::make_shared<synth::SynthServiceControl>();
  // Initialized from control_, which must therefore stay declared above it.
  synth::SynthService service_{control_};
};

TEST_F(WorldSynthesisTest, EveryCatalogueSingerIsSung) {
  std::set<std::string> catalogue;
  for (const LocalSinger& singer : LocalSingers()) catalogue.insert(singer.font);
  // Set equality catches both a catalogue voice missing from the configuration and an extra one in
  // it.
  EXPECT_EQ(fonts_, catalogue);
  for (const std::string& font : catalogue) {
    const grpc::Status status = Wave(font);
    EXPECT_TRUE(status.ok()) << font << ": " << status.error_message();
  }
}

TEST_F(WorldSynthesisTest, AnUnknownVoiceIsRefusedWithItsName) {
  const grpc::Status status = Wave("voice-nobody-has");
  EXPECT_EQ(status.error_code(), grpc::StatusCode::NOT_FOUND);
  // The whole message is compared, so the refused font must appear in it word for word.
  EXPECT_EQ(status.error_message(), "歌手不存在：本地合成服务没有音色 \"voice-nobody-has\"");
}

// Puts one unknown voice into a different font field for each method, so a method that skipped its
// check would not answer NOT_FOUND.
TEST_F(WorldSynthesisTest, EveryMethodChecksItsVoices) {
  grpc::ServerContext context;
  Nesko::Singing::MetadataReply metadata;
  Nesko::Singing::SingingBaseMetadataRequest base;
  // A known voice here leaves the pitch font as the only reason for a refusal.
  base.set_phonealignfontid(*fonts_.begin());
  base.set_pitchfontid("voice-nobody-has");
  *base.mutable_scoretemplate() = test::MakeSungScore({60}, 40);
  EXPECT_EQ(service_.FetchBaseMetadataInput(&context, &base, &metadata).error_code(),
            grpc::StatusCode::NOT_FOUND);
  Nesko::Singing::SingingAdditionMetadataRequest addition;
  // The request's other font fields stay empty, and an empty name is not refused, as the
  // KnownSingers test below shows.
  addition.set_energyfontid("voice-nobody-has");
  *addition.mutable_scoretemplate() = base.scoretemplate();
  EXPECT_EQ(service_.FetchAdditionMetadata(&context, &addition, &metadata).error_code(),
            grpc::StatusCode::NOT_FOUND);
  Nesko::Singing::RapMetadataRequest rap;
  rap.set_fontid("voice-nobody-has");
  Nesko::Singing::RapMetadataReply rap_reply;
  EXPECT_EQ(service_.FetchRapMetadata(&context, &rap, &rap_reply).error_code(),
            grpc::StatusCode::NOT_FOUND);
}

// Before Set every name passes; after Set({"a"}) only a and the empty name do, while b gets a
// refusal.
TEST(KnownSingers, WithoutAListEveryVoiceIsSung) {
  synth::KnownSingers singers;
  EXPECT_FALSE(singers.Refusal("any-voice"));
  singers.Set({"a"});
  EXPECT_FALSE(singers.Refusal("a"));
  EXPECT_FALSE(singers.Refusal(""));
  EXPECT_TRUE(singers.Refusal("b"));
}

}  // namespace
}  // namespace cantiva::local_world
