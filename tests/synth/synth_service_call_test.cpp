/*
 * Runs the real client against a synthesis service in the same process and checks its replies,
 * refusals, scripted failures, deadlines and call records. The fixture starts a new server and
 * client for every test, so failures, delays and records set or read through control() do not
 * carry over. Tests build a request with the score helpers, send it through a client and then look
 * at the reply, the status or what the server recorded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ai/engine/access_token_source.h"
#include "ai/engine/synth_service_client.h"
#include "local_synth_service.h"
#include "synth_score_builder.h"

namespace cantiva {
namespace {

using Nesko::Singing::MetadataReply;
using synth::SynthMethod;
using test::MakeScore;
using test::MakeSungScore;

// Tests search printed output and recorded metadata for this text, so it must not turn up there
// for another reason.
constexpr char kSecretToken[] = "refresh-token-7f3a9c";

class FixedToken : public AccessTokenSource {
 public:
  QString getAfRefreshToken() const override { return kSecretToken; }
};

class SynthServiceCallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = test::StartLocalSynthService();
    // A fatal failure here leaves SetUp before the null server is used, and GoogleTest then skips
    // the test body.
    ASSERT_TRUE(server_);
    client_ = std::make_unique<SynthServiceClient>(server_->address(), SynthChannelSettings{});
  }

  Nesko::Singing::SingingBaseMetadataRequest BaseRequest(
      const Nesko::Singing::ScoreTemplate& score) const {
    Nesko::Singing::SingingBaseMetadataRequest request;
    request.set_phonealignfontid("local-phone");
    request.set_pitchfontid("local-pitch");
    *request.mutable_scoretemplate() = score;
    return request;
  }

  // The check is not fatal: after a failed call the test goes on with whatever the reply holds.
  MetadataReply Base(const Nesko::Singing::ScoreTemplate& score) const {
    MetadataReply reply;
    EXPECT_TRUE(client_->FetchBaseMetadataInput(info_, BaseRequest(score), &reply).ok());
    return reply;
  }

  // Members are destroyed in reverse order, so the client goes first, then the server, and the
  // previous token source comes back last.
  ScopedAccessTokenSource token_{std::make_shared<FixedToken>()};
  SynthCallInfo info_{QString::fromUtf8("小星星"), "0f8fad5b-d9cb-469f-a165-70867728950e"};
  std::unique_ptr<synth::SynthServer> server_;
  std::unique_ptr<SynthServiceClient> client_;
};

std::vector<float> StartTimes(const MetadataReply& reply) {
  std::vector<float> times;
  for (const auto& phone : reply.predictedphones()) times.push_back(phone.starttimeinsec());
  return times;
}

TEST_F(SynthServiceCallTest, BaseReplyTimesPhonesFromTheFirstNoteAndSingsTheNotes) {
  // Silence at frame 12, sung notes at frames 52 (A4) and 92 (D4), closing silence at 132.
  const MetadataReply reply = Base(MakeSungScore({69, 62}, 40, 12));
  // One phone for each silence and three for each sung syllable.
  ASSERT_EQ(reply.predictedphones_size(), 1 + 3 + 3 + 1);
  EXPECT_EQ(reply.predictedphones(0).phonename(), "3");
  // Times count from the first note, so the silence at frame 12 starts at 0 s.
  EXPECT_FLOAT_EQ(reply.predictedphones(0).starttimeinsec(), 0.0f);
  EXPECT_EQ(reply.predictedphones(1).phonename(), "60");
  EXPECT_EQ(reply.predictedphones(2).phonename(), "20");
  // The note at frame 52 is 40 frames after the first one, which is 0.2 s. The phone before it
  // therefore starts earlier than the note.
  EXPECT_FLOAT_EQ(reply.predictedphones(2).starttimeinsec(), 0.2f);  // the vowel is on the note
  const std::vector<float> times = StartTimes(reply);
  EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
  // Sorted times may still hold equal neighbours; finding none makes the order strict.
  EXPECT_EQ(std::adjacent_find(times.begin(), times.end()), times.end());

  // 0.6 s from the first to the last syllable, 0.3 s after it, both ends, plus 3.
  ASSERT_EQ(reply.f0s_size(), 120 + 60 + 1 + 3);
  // Pitch frames also count from score frame 12. A4 covers indexes 40 to 80 and D4 80 to 120, so
  // 60 and 100 fall inside the notes, 10 in the leading silence and 150 in the closing one.
  EXPECT_FLOAT_EQ(reply.f0s(10), 0.0f);
  EXPECT_NEAR(reply.f0s(60), 440.0f, 0.01f);
  EXPECT_NEAR(reply.f0s(100), 293.665f, 0.01f);
  EXPECT_FLOAT_EQ(reply.f0s(150), 0.0f);
}

TEST_F(SynthServiceCallTest, EqualRequestsGetEqualReplies) {
  const auto score = MakeSungScore({60, 64, 67}, 30);
  // Comparing the serialized bytes covers every field at once and wants the floats equal to the
  // last bit.
  EXPECT_EQ(Base(score).SerializeAsString(), Base(score).SerializeAsString());
}

TEST_F(SynthServiceCallTest, SlurContinuationsAndBreathsShapePitchAndPhones) {
  const auto score = MakeScore({{{{0, 0}}, {3}},
                                {{{40, 60}, {70, 67}}, {60, 20, 7}},
                                {{{110, 0}}, {4}},
                                {{{140, 64}}, {61, 21, 8}},
                                {{{180, 0}}, {3}}});
  const MetadataReply reply = Base(score);
  // The second syllable has two notes but still three phones, since a slur changes the pitch
  // without adding any. A breath counts as one phone.
  ASSERT_EQ(reply.predictedphones_size(), 1 + 3 + 1 + 3 + 1);
  EXPECT_EQ(reply.predictedphones(4).phonename(), "4");
  // This score starts at frame 0, so reply indexes equal score frames: 55 lies in the first note
  // (40 to 70), 100 in its slur (70 to 110) and 120 in the breath (110 to 140).
  EXPECT_NEAR(reply.f0s(55), 261.63f, 0.01f);
  EXPECT_NEAR(reply.f0s(100), 392.0f, 0.01f);
  EXPECT_FLOAT_EQ(reply.f0s(120), 0.0f);
}

TEST_F(SynthServiceCallTest, AdditionReplyGivesEnergyAndBreathForEveryFrame) {
  const auto score = MakeSungScore({69}, 60);
  Nesko::Singing::SingingAdditionMetadataRequest request;
  *request.mutable_scoretemplate() = score;
  request.set_energyfontid("local-energy");
  // The reply is as long as this count, not as the score: by the sum in the base test the score
  // alone would come to 100 + 60 + 1 + 3 = 164 frames.
  request.mutable_param()->set_framecount(170);
  MetadataReply reply;
  ASSERT_TRUE(client_->FetchAdditionMetadata(info_, request, &reply).ok());
  ASSERT_EQ(reply.energy_size(), 170);
  ASSERT_EQ(reply.breath_size(), 170);
  EXPECT_FLOAT_EQ(reply.energy(10), 0.0f);
  // Frame 70 lies inside the note, which runs from 40 to 100, while frame 10 is in the leading
  // silence.
  EXPECT_GT(reply.energy(70), 0.5f);
  for (const float value : reply.energy())
    EXPECT_THAT(value, ::testing::AllOf(::testing::Ge(0.0f), ::testing::Le(1.0f)));
  EXPECT_TRUE(reply.predictedphones().empty());
}

TEST_F(SynthServiceCallTest, RapReplyCoversLeadingAndClosingSilences) {
  Nesko::Singing::RapMetadataRequest request;
  request.set_fontid("local-rap");
  request.set_text("你好");
  request.set_headsilleninsec(0.5f);
  request.set_tailsilleninsec(0.18f);
  const float starts[] = {2.0f, 2.3f, 2.6f};
  for (int i = 0; i < 3; ++i) {
    auto* note = request.add_rapnotes();
    // The middle note is a breath: no lyric, pitch 0 and the single phone 4.
    const bool breath = i == 1;
    note->set_lyric(breath ? "" : (i == 0 ? "你" : "好"));
    note->set_starttimeinsec(starts[i]);
    note->set_endtimeinsec(starts[i] + 0.25f);
    note->set_tone(i + 2);
    note->set_notepitch(breath ? 0 : 60);
    // Only the last note brings pitches of its own. The others hold -1, the value the reply also
    // gives for the leading silence.
    note->mutable_rapctrlinfo()->set_leftpitch(i == 2 ? 300.0f : -1.0f);
    note->mutable_rapctrlinfo()->set_rightpitch(i == 2 ? 200.0f : -1.0f);
    if (breath) {
      note->add_phoneids(4);
    } else {
      for (const int id : {60, 20, 7}) note->add_phoneids(id);
    }
  }
  Nesko::Singing::RapMetadataReply reply;
  ASSERT_TRUE(client_->FetchRapMetadata(info_, request, &reply).ok());
  // Silence, 3, breath, 3, silence.
  ASSERT_EQ(reply.predictedphones_size(), 9);
  EXPECT_EQ(reply.predictedphones(0).phonename(), "3");
  EXPECT_EQ(reply.predictedphones(4).phonename(), "4");
  // Reply times start with the leading silence, not at the request's own clock: 0.5 s of silence
  // plus 2.3 - 2.0 s gives 0.8 s.
  EXPECT_FLOAT_EQ(reply.predictedphones(4).starttimeinsec(), 0.8f);
  EXPECT_EQ(reply.predictedphones(8).phonename(), "3");
  // One entry each for silence, note, breath, note and silence, which puts the last note at index
  // 3.
  ASSERT_EQ(reply.ctrlinfos_size(), 5);
  EXPECT_FLOAT_EQ(reply.ctrlinfos(0).leftpitch(), -1.0f);
  EXPECT_NEAR(reply.ctrlinfos(3).leftpitch(), 300.0f, 0.5f);
  EXPECT_NEAR(reply.ctrlinfos(3).rightpitch(), 200.0f, 1.0f);
  // Leading silence 0.5 s, last note ends 1.35 s after the start, then 0.3 s, plus 3 frames.
  EXPECT_EQ(reply.f0s_size(), 270 + 60 + 1 + 3);
  // The first note sounds from 0.5 s to 0.75 s, frames 100 to 150, so 110 is inside it and 50 is
  // in the silence before.
  EXPECT_GT(reply.f0s(110), 0.0f);
  EXPECT_FLOAT_EQ(reply.f0s(50), 0.0f);
}

TEST_F(SynthServiceCallTest, WaveReplyIsAnAudioFile) {
  const auto score = MakeSungScore({69}, 60);
  Nesko::Singing::SingingRequest request;
  *request.mutable_scoretemplate() = score;
  // The parameters are switched on but carry just a format; frame count, phones and pitch are left
  // unset, and the call must still succeed.
  request.set_isusingsingingparam(true);
  request.mutable_singingparam()->mutable_mediaformat()->set_format("WAV");
  Nesko::Singing::WaveReply reply;
  ASSERT_TRUE(client_->FetchWave(info_, request, &reply).ok());
  EXPECT_EQ(reply.wavedata().substr(0, 4), "RIFF");
}

TEST_F(SynthServiceCallTest, UnusableScoresAreRefusedWithTheReason) {
  // The second score has a note at frame 120000000, which is 600000 s at 200 frames a second and
  // far over the limit of 600 s.
  const struct {
    Nesko::Singing::ScoreTemplate score;
    const char* message;
  } cases[] = {
      {MakeScore({}), "the score holds no syllables"},
      {MakeScore({{{{0, 0}}, {3}}, {{{120000000, 60}}, {60, 20, 7}}}),
       "the fragment is longer than 600 seconds"},
  };
  for (const auto& c : cases) {
    MetadataReply reply;
    const grpc::Status status =
        client_->FetchBaseMetadataInput(info_, BaseRequest(c.score), &reply);
    EXPECT_EQ(status.error_code(), grpc::StatusCode::INVALID_ARGUMENT) << c.message;
    EXPECT_EQ(status.error_message(), c.message);
  }
  // Ordered comparisons with NaN are false, so a plain "longer than" test would not catch this
  // time; it is refused with a message of its own. Syllable 1 is the sung one, after the leading
  // silence.
  auto not_a_number = MakeSungScore({60}, 40);
  not_a_number.mutable_fragments(0)->mutable_syllables(1)->mutable_notes(0)->set_startframeindex(
      std::numeric_limits<float>::quiet_NaN());
  MetadataReply reply;
  EXPECT_EQ(
      client_->FetchBaseMetadataInput(info_, BaseRequest(not_a_number), &reply).error_message(),
      "the fragment holds a time that is not a number");

  Nesko::Singing::SingingRequest wave;
  *wave.mutable_scoretemplate() = MakeSungScore({60}, 40);
  wave.set_isusingsingingparam(true);
  // The score is short and usable here. The refusal comes from the frame count, about 1.07 billion
  // frames or some 5.4 million seconds.
  wave.mutable_singingparam()->set_framecount(1 << 30);
  Nesko::Singing::WaveReply audio;
  EXPECT_EQ(client_->FetchWave(info_, wave, &audio).error_code(),
            grpc::StatusCode::INVALID_ARGUMENT);
}

TEST_F(SynthServiceCallTest, ScriptedFailureEndsEveryNthCallWithItsStatus) {
  // The fields are status, interval and message. With an interval of 2 the first and third calls
  // pass and the second and fourth fail.
  server_->control().FailMethod(SynthMethod::kFetchBaseMetadataInput,
                                {grpc::StatusCode::RESOURCE_EXHAUSTED, 2, "busy"});
  const auto request = BaseRequest(MakeSungScore({60}, 40));
  std::vector<grpc::StatusCode> codes;
  for (int i = 0; i < 4; ++i) {
    MetadataReply reply;
    const grpc::Status status = client_->FetchBaseMetadataInput(info_, request, &reply);
    codes.push_back(status.error_code());
    if (!status.ok()) {
      EXPECT_EQ(status.error_message(), "busy");
    }
  }
  EXPECT_EQ(codes, (std::vector<grpc::StatusCode>{
                       grpc::StatusCode::OK, grpc::StatusCode::RESOURCE_EXHAUSTED,
                       grpc::StatusCode::OK, grpc::StatusCode::RESOURCE_EXHAUSTED}));

  // With an empty message the service supplies a text that names the method.
  server_->control().FailMethod(SynthMethod::kFetchWave, {grpc::StatusCode::UNAVAILABLE, 1, {}});
  Nesko::Singing::WaveReply wave;
  // The request is empty, yet the scripted status comes back and not a complaint about its
  // content.
  const grpc::Status status = client_->FetchWave(info_, {}, &wave);
  EXPECT_EQ(status.error_code(), grpc::StatusCode::UNAVAILABLE);
  EXPECT_EQ(status.error_message(), "scripted failure of FetchWave");
}

TEST_F(SynthServiceCallTest, CallOverItsDeadlineEndsWithDeadlineExceeded) {
  server_->control().SetDelay(SynthMethod::kFetchBaseMetadataInput, std::chrono::seconds(5));
  // A client with its own short time limit. The delay of 5 s is far longer than 200 ms, so the
  // call cannot finish in time.
  const SynthServiceClient hasty(server_->address(), {}, std::chrono::milliseconds(200));
  MetadataReply reply;
  const grpc::Status status =
      hasty.FetchBaseMetadataInput(info_, BaseRequest(MakeSungScore({60}, 40)), &reply);
  EXPECT_EQ(status.error_code(), grpc::StatusCode::DEADLINE_EXCEEDED);
}

TEST_F(SynthServiceCallTest, MetadataIsRecordedAndTheTokenNeverPrinted) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  Base(MakeSungScore({60}, 40));
  Nesko::Singing::SingingAdditionMetadataRequest addition;
  *addition.mutable_scoretemplate() = MakeSungScore({60}, 40);
  MetadataReply reply;
  EXPECT_TRUE(client_->FetchAdditionMetadata(info_, addition, &reply).ok());
  // The server runs in this process, so its output is captured together with the client's.
  // Fetching the text also ends the capture.
  const std::string printed =
      ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed.find(kSecretToken), std::string::npos);

  const auto calls = server_->control().calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].method, SynthMethod::kFetchBaseMetadataInput);
  EXPECT_EQ(calls[1].method, SynthMethod::kFetchAdditionMetadata);
  const auto& base = calls[0].metadata;
  ASSERT_EQ(base.count("authorization"), 1u);
  // The record keeps the key and replaces the token, so a test can still tell that the entry was
  // sent.
  EXPECT_EQ(base.find("authorization")->second, "Bearer <redacted>");
  EXPECT_EQ(base.find("pattern-info")->second, "5bCP5pif5pif");
  EXPECT_EQ(base.find("trace-id")->second, "0f8fad5b-d9cb-469f-a165-70867728950e");
  EXPECT_EQ(base.find("application-version-code")->second, "40");
  // Only the base call carries the lyrics; the addition call sends authorization without them.
  EXPECT_EQ(calls[1].metadata.count("pattern-info"), 0u);
  EXPECT_EQ(calls[1].metadata.count("authorization"), 1u);
}

TEST_F(SynthServiceCallTest, OnlyTheMostRecentCallsAreKeptAndNoneHoldsTheToken) {
  // A failure built from defaults ends each call of the loop below with an error.
  server_->control().FailMethod(SynthMethod::kFetchRapMetadata, {});
  Nesko::Singing::RapMetadataReply rap;
  // Fills the record exactly to its limit, so the base call after the loop has to push out the
  // oldest entry. Failed calls are recorded too, otherwise the size checked below would not be
  // reached.
  for (size_t i = 0; i < synth::kRecordedCallLimit; ++i) {
    ASSERT_FALSE(client_->FetchRapMetadata(info_, {}, &rap).ok());
  }
  Base(MakeSungScore({60}, 40));
  const auto calls = server_->control().calls();
  ASSERT_EQ(calls.size(), synth::kRecordedCallLimit);
  EXPECT_EQ(calls.back().method, SynthMethod::kFetchBaseMetadataInput);
  for (const auto& call : calls) {
    for (const auto& [key, value] : call.metadata) {
      ASSERT_EQ(value.find(kSecretToken), std::string::npos) << key;
    }
  }
}

TEST_F(SynthServiceCallTest, ConcurrentCallsShareOneClientAndArePeakCounted) {
  // Holding each call open for half a second gives the threads time to overlap.
  server_->control().SetDelay(SynthMethod::kFetchBaseMetadataInput, std::chrono::milliseconds(500));
  const auto request = BaseRequest(MakeSungScore({60}, 40));
  std::vector<std::thread> tasks;
  // Starting from UNKNOWN makes a slot that no thread wrote fail the check. Each thread writes its
  // own element, so no lock is needed, and the captured references stay valid because the threads
  // are joined below.
  std::vector<grpc::StatusCode> codes(6, grpc::StatusCode::UNKNOWN);
  for (size_t i = 0; i < codes.size(); ++i) {
    tasks.emplace_back([&, i] {
      MetadataReply reply;
      codes[i] = client_->FetchBaseMetadataInput(info_, request, &reply).error_code();
    });
  }
  for (auto& task : tasks) task.join();
  EXPECT_THAT(codes, ::testing::Each(grpc::StatusCode::OK));
  // At least 2 and not 6, because the system decides when the threads start and may not let all
  // six calls overlap.
  EXPECT_GE(server_->control().peak_concurrency(), 2);
  EXPECT_LE(server_->control().peak_concurrency(), 6);
  EXPECT_EQ(server_->control().calls().size(), 6u);
}

TEST_F(SynthServiceCallTest, PortInUseIsAnError) {
  std::string error;
  // The fixture's server still holds this port, so the second start returns null and fills in the
  // error.
  EXPECT_FALSE(synth::SynthServer::Start(server_->port(), &error));
  EXPECT_EQ(error, "cannot listen on 127.0.0.1:" + std::to_string(server_->port()));
}

TEST_F(SynthServiceCallTest, TlsChannelDoesNotTalkToThePlaintextService) {
  SynthChannelSettings tls;
  tls.plaintext_on_loopback = false;
  // The TLS handshake cannot succeed with a server that speaks plaintext, and the limit of 2 s
  // keeps the test from waiting longer for it.
  const SynthServiceClient secure(server_->address(), tls, std::chrono::milliseconds(2000));
  MetadataReply reply;
  const grpc::Status status =
      secure.FetchBaseMetadataInput(info_, BaseRequest(MakeSungScore({60}, 40)), &reply);
  EXPECT_FALSE(status.ok());
  // No call may reach the service, so its record stays empty.
  EXPECT_TRUE(server_->control().calls().empty());
}

}  // namespace
}  // namespace cantiva
