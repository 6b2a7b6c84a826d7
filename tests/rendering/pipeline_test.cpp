#include <QTest>
#include <limits>

#include "ai/engine/score_util.h"
#include "ai/engine/split_util.h"
#include "fastspeech_singing_v3.pb.h"
#include "models/rendering/fragment_hash.h"
#include "models/rendering/work_rendering_keys.h"
#include "provider_fixture.h"

namespace cantiva {
namespace {

using Request = WorkRenderingRequestEvent;
using Response = WorkRenderingResponseEvent;
using synth::SynthMethod;

class PipelineTest : public test::ProviderFixture {
 protected:
  // Every fragment of the pattern holds its audio in the engine, and the engine holds no
  // other fragment of the pattern.
  void ExpectEngineMatches(const std::shared_ptr<SingPattern>& pattern) {
    QSet<long> expected;
    for (const auto& fragment : PatternFragments(pattern->pattern_id())) {
      EXPECT_TRUE(fragment->is_set_audio()) << fragment->GetHashId();
      expected.insert(fragment->get_fragment_id());
    }
    EXPECT_EQ(engine_.FragmentsOf(test::kEngineTrackId, pattern->pattern_id().audio_pattern_id),
              expected);
  }

  const QList<test::NoteFields> notes_ = {
      {0, 480, 60, "我"}, {480, 480, 64, "爱"}, {3840, 480, 67, "你"}, {4320, 480, 65, "们"}};
};

TEST_F(PipelineTest, ARecutWhileFragmentsRunKeepsEveryResult) {
  const auto pattern = AddPattern(notes_, 0, 7);
  server_->control().SetDelay(SynthMethod::kFetchBaseMetadataInput, std::chrono::milliseconds(300));
  StartProvider();
  Send(Request::Singing);
  ASSERT_TRUE(QTest::qWaitFor([&] { return CallsOf(SynthMethod::kFetchBaseMetadataInput) > 0; }));
  // As an edit and its undo would: the pattern is cut again into fragments of the same content
  // while their tasks run.
  pattern->set_dirty(true);
  Send(Request::Singing);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Idle() && CountResponses(Response::AllSingingDone); }, 20000));
  const int fragments = static_cast<int>(PatternFragments(pattern->pattern_id()).size());
  ASSERT_GT(fragments, 1);
  EXPECT_EQ(CallsOf(SynthMethod::kFetchWave), fragments);
  ExpectEngineMatches(pattern);

  // Nothing is synthesised or handed to the engine again.
  const int added = engine_.added();
  Send(Request::Singing);
  ASSERT_TRUE(WaitForResponses(Response::AllSingingDone, 2));
  EXPECT_EQ(engine_.added(), added);
  EXPECT_EQ(CallsOf(SynthMethod::kFetchWave), fragments);
}

TEST_F(PipelineTest, AFailedCallBecomesAnInterruptRequestWithItsCodes) {
  AddPattern({{0, 480, 60, "我"}}, 0, 7);
  server_->control().FailMethod(SynthMethod::kFetchAdditionMetadata,
                                synth::FailureRule{grpc::StatusCode::NOT_FOUND, 1, "gone"});
  StartProvider();
  Send(Request::Parameter);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !InterruptRequests().isEmpty(); }));
  const auto parameters = InterruptRequests().front().getParameter();
  EXPECT_EQ(parameters.value(rendering_keys::kErrorCode).toInt(), 24);
  EXPECT_EQ(parameters.value(rendering_keys::kGrpcCode).toInt(), grpc::StatusCode::NOT_FOUND);
  EXPECT_EQ(parameters.value(rendering_keys::kSysErrorInfo).toString(), "gone");
  ASSERT_TRUE(parameters.value(rendering_keys::kTargetFragment).canConvert<FragmentFeature>());
  EXPECT_NE(parameters.value(rendering_keys::kTargetFragment).value<FragmentFeature>().GetHashId(),
            0UL);
  EXPECT_EQ(CountResponses(Response::ParameterFragmentDone), 0);
}

class ReplyValueTest : public PipelineTest, public ::testing::WithParamInterface<float> {};

// A reply whose phone time nothing can sing fails its fragment the way a failed call does (the
// call's failure code, no transport code), and nothing is asked of the next stage.
TEST_P(ReplyValueTest, APhoneTimeOutOfRangeFailsTheFragmentAsAFailedCallDoes) {
  AddPattern({{0, 480, 60, "我"}}, 0, 7);
  const float start = GetParam();
  server_->control().EditReplies(
      SynthMethod::kFetchBaseMetadataInput, [start](google::protobuf::Message& reply) {
        auto& metadata = static_cast<Nesko::Singing::MetadataReply&>(reply);
        ASSERT_GT(metadata.predictedphones_size(), 1);
        metadata.mutable_predictedphones(1)->set_starttimeinsec(start);
      });
  StartProvider();
  Send(Request::Parameter);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !InterruptRequests().isEmpty(); }));
  const auto parameters = InterruptRequests().front().getParameter();
  EXPECT_EQ(parameters.value(rendering_keys::kErrorCode).toInt(), 22);
  EXPECT_FALSE(parameters.contains(rendering_keys::kGrpcCode));
  EXPECT_TRUE(
      parameters.value(rendering_keys::kSysErrorInfo).toString().startsWith("invalid reply"))
      << parameters.value(rendering_keys::kSysErrorInfo).toString().toStdString();
  EXPECT_EQ(CountResponses(Response::ParameterFragmentDone), 0);
  EXPECT_EQ(CallsOf(SynthMethod::kFetchAdditionMetadata), 0);
}

INSTANTIATE_TEST_SUITE_P(Starts, ReplyValueTest,
                         ::testing::Values(std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::infinity(), 1e9f, -1.0f));

TEST_F(PipelineTest, AFailureOfAFragmentNoLongerRunningIsNotReported) {
  AddPattern({{0, 480, 60, "我"}}, 0, 7);
  server_->control().FailMethod(SynthMethod::kFetchBaseMetadataInput,
                                synth::FailureRule{grpc::StatusCode::UNAVAILABLE, 1, "down"});
  server_->control().SetDelay(SynthMethod::kFetchBaseMetadataInput, std::chrono::milliseconds(300));
  StartProvider();
  Send(Request::Parameter);
  ASSERT_TRUE(QTest::qWaitFor([&] { return CallsOf(SynthMethod::kFetchBaseMetadataInput) > 0; }));
  {
    // Newer work with the same content took the slot meanwhile.
    std::lock_guard lock(state().rendering_mutex);
    RunningTaskMap& running = state().running_task_maps[work_rendering::ParameterTask];
    ASSERT_EQ(running.size(), 1);
    running.insert(running.firstKey(), std::make_shared<FragmentFeature>(*running.first()));
  }
  QTest::qWait(800);
  ASSERT_TRUE(StopProvider());
  QCoreApplication::processEvents();
  EXPECT_TRUE(InterruptRequests().isEmpty());
}

TEST_F(PipelineTest, AFailureMadeObsoleteByAnEditIsNotReported) {
  const auto pattern = AddPattern({{0, 480, 60, "我"}}, 0, 7);
  server_->control().SetDelay(SynthMethod::kFetchAdditionMetadata, std::chrono::milliseconds(300));
  StartProvider();
  Send(Request::Singing);
  ASSERT_TRUE(QTest::qWaitFor([&] { return CallsOf(SynthMethod::kFetchAdditionMetadata) > 0; }));
  // The edit drops the running fragment's results, so its wave request cannot be built.
  pattern->GetNote(0)->set_pitch(62);
  pattern->set_dirty(true);
  Send(Request::Singing);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Idle() && CountResponses(Response::AllSingingDone); }, 20000));
  EXPECT_TRUE(InterruptRequests().isEmpty());
  ExpectEngineMatches(pattern);
}

TEST_F(PipelineTest, TearDownCancelsACallStuckOnTheService) {
  AddPattern({{0, 480, 60, "我"}}, 0, 7);
  server_->control().SetDelay(SynthMethod::kFetchBaseMetadataInput, std::chrono::seconds(30));
  StartProvider();
  Send(Request::Singing);
  ASSERT_TRUE(QTest::qWaitFor([&] { return CallsOf(SynthMethod::kFetchBaseMetadataInput) > 0; }));
  // Well before the call's own deadline.
  EXPECT_TRUE(StopProvider(10000));
  QCoreApplication::processEvents();
  EXPECT_TRUE(InterruptRequests().isEmpty());
}

// The user edits the pattern on this thread again and again while its fragments render; the
// pipeline reads only its copies, and once it is idle the pattern's fragments are those of
// the last edit, each with its audio in the engine and nothing else there.
TEST_F(PipelineTest, EditsOnTheUserInterfaceThreadWhileFragmentsRender) {
  const auto pattern = AddPattern(notes_, 0, 7);
  server_->control().SetDelay(SynthMethod::kFetchWave, std::chrono::milliseconds(20));
  StartProvider();
  for (int edit = 0; edit < 25; ++edit) {
    for (int tick = 100; tick < 400; ++tick) {
      pattern->SetCurveValue(CurveType::kPower, tick, 0.02f * edit);
    }
    pattern->GetNote(edit % 2)->set_pitch(60 + edit % 5);
    pattern->set_dirty(true);
    work_->MarkAllNotes();
    Send(Request::Singing);
    QTest::qWait(15);
  }
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return Idle() && !pattern->dirty() && CountResponses(Response::UnBlocking) >= 25; },
      30000));

  const auto score = ScoreUtil::ParseScore(work_, pattern);
  const auto expected = SplitUtil::TransferFragment(score, SplitUtil::SplitFragment(score));
  QList<uint64_t> expected_ids;
  for (const auto& fragment : expected) expected_ids.append(ComputeFragmentHash(fragment));
  QList<uint64_t> rendered_ids;
  for (const auto& fragment : PatternFragments(pattern->pattern_id())) {
    rendered_ids.append(fragment->GetHashId());
  }
  EXPECT_EQ(rendered_ids, expected_ids);
  ExpectEngineMatches(pattern);
}

}  // namespace
}  // namespace cantiva
