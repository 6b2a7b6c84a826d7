/*
 * Runs the whole rendering pipeline against the local synthesis service and the recording engine,
 * and checks what comes back on the hub. A test first prepares the work or the account, then
 * starts the provider, sends a request and serves events until the expected response arrives. The
 * results are then read from four places: the response list, the service's call log, the engine's
 * fragments and the live pattern. Shared rendering state is read under its mutex or through the
 * fixture's methods.
 */
#include <QRegularExpression>
#include <QTest>

#include "provider_fixture.h"

namespace cantiva {
namespace {

using Request = WorkRenderingRequestEvent;
using Response = WorkRenderingResponseEvent;

class ProviderTest : public test::ProviderFixture {};

TEST_F(ProviderTest, StartUpRegistersEveryPluginAndOneStubForAllCallKinds) {
  StartProvider();
  std::lock_guard lock(state().rendering_mutex);
  // The lists are compared position by position, so the names must stay in sorted order and a new
  // plugin needs its entry here.
  const QList<std::string> keys = {"wr_cached_plugin",
                                   "wr_cleaning_pattern_group_plugin",
                                   "wr_delivery_task_plugin",
                                   "wr_enqueue_task_plugin",
                                   "wr_merge_fragment_plugin",
                                   "wr_pattern_info_plugin",
                                   "wr_quantified_plugin",
                                   "wr_release_plugin",
                                   "wr_request_addition_meta_data_plugin",
                                   "wr_request_base_meta_data_plugin",
                                   "wr_request_rap_meta_data_plugin",
                                   "wr_request_wave_data_plugin",
                                   "wr_shutdown_plugin",
                                   "wr_sort_fragment_plugin",
                                   "wr_split_plugin",
                                   "wr_statistics_plugin"};
  EXPECT_EQ(state().plugins.keys(), keys);
  ASSERT_EQ(state().stubs.size(), 3);
  const auto stub = state().stubs.value(kBaseStubKey);
  ASSERT_TRUE(stub);
  // The three call kinds keep separate keys, yet each must lead to the stub found under the base
  // key.
  EXPECT_EQ(state().stubs.value(kAdditionStubKey), stub);
  EXPECT_EQ(state().stubs.value(kWaveStubKey), stub);
}

TEST_F(ProviderTest, HandlersAreMadeOnceAndUnknownTypesGetNone) {
  StartProvider();
  RenderingHandlerInterface* first = nullptr;
  RenderingHandlerInterface* second = nullptr;
  RenderingHandlerInterface* unknown = nullptr;
  // Runs the lookups on the provider's own thread and blocks until they are done, so the locals
  // captured by reference are set before they are checked.
  QMetaObject::invokeMethod(
      provider_.data(),
      [&] {
        first = provider_->FindHandlerByEventType(Request::Parameter);
        second = provider_->FindHandlerByEventType(Request::Parameter);
        unknown = provider_->FindHandlerByEventType(
            static_cast<Request::WorkRenderingRequestEventType>(9));
      },
      Qt::BlockingQueuedConnection);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(unknown, nullptr);
}

TEST_F(ProviderTest, ARequestSentOnReadyIsHandled) {
  // Connected before StartProvider adds its own slot. Slots run in connection order, so the
  // request goes out before the fixture notes that the provider is ready.
  QObject::connect(hub_.get(), &ModelProvider::SnGrpcInitSuccess, &receiver_,
                   [this] { Send(Request::Parameter); });
  StartProvider();
  ASSERT_TRUE(WaitForResponses(Response::AllParametersDone));
  QList<int> types;
  for (const auto& response : responses_) types.append(response.getType());
  // The work has no pattern, so these three make up the full answer; an extra or reordered
  // response fails the comparison.
  EXPECT_EQ(types,
            (QList<int>{Response::Blocking, Response::UnBlocking, Response::AllParametersDone}));
}

TEST_F(ProviderTest, ASingingRequestPutsEveryFragmentIntoTheEngine) {
  const auto pattern = AddPattern({{0, 480, 60, "我"}, {480, 480, 64, "爱"}}, 0, 7);
  StartProvider();
  Send(Request::Singing);
  ASSERT_TRUE(WaitForResponses(Response::AllSingingDone));
  const FragmentList fragments = PatternFragments(pattern->pattern_id());
  ASSERT_FALSE(fragments.isEmpty());
  QSet<long> engine_ids;
  for (const auto& fragment : fragments) {
    EXPECT_TRUE(fragment->is_set_audio());
    engine_ids.insert(fragment->get_fragment_id());
  }
  // Set equality works both ways: the engine holds each id the fragments carry and no leftover.
  EXPECT_EQ(engine_.FragmentsOf(test::kEngineTrackId, 7), engine_ids);
  EXPECT_EQ(CountResponses(Response::SingingFragmentDone), fragments.size());
  EXPECT_FALSE(pattern->dirty());
  // The fragment infos reach the live pattern on this thread.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return pattern->GetFragmentsInfo().contains(fragments.front()->GetHashId()); }));
  // Position 240 is the middle of the first note, which runs from 0 to 480, so a positive value
  // shows that the pitch reached the work.
  EXPECT_GT(work_->GetValue(pattern->pattern_id(), CurveType::kPitch, 240), 0.0f);

  // Accepts bare lower-case UUIDs only; the braces that QUuid::toString adds by default would fail
  // the match.
  const QRegularExpression uuid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
  for (const auto& call : server_->control().calls()) {
    const auto trace = call.metadata.find("trace-id");
    ASSERT_NE(trace, call.metadata.end());
    EXPECT_TRUE(uuid.match(QString::fromStdString(trace->second)).hasMatch()) << trace->second;
  }
}

TEST_F(ProviderTest, AnUnchangedWorkIsNotSynthesisedAgain) {
  AddPattern({{0, 480, 60, "我"}}, 0, 7);
  StartProvider();
  Send(Request::Singing);
  ASSERT_TRUE(WaitForResponses(Response::AllSingingDone));
  const int calls = static_cast<int>(server_->control().calls().size());
  Send(Request::Singing);
  // The first answer is still in the list, so the second one is the count of 2.
  ASSERT_TRUE(WaitForResponses(Response::AllSingingDone, 2));
  EXPECT_EQ(server_->control().calls().size(), static_cast<size_t>(calls));
  // Each fragment costs three calls and one engine insertion, so 3 calls mean 1 added. A second
  // insertion of the same audio would break the equation.
  EXPECT_EQ(engine_.added(), calls / 3);
}

TEST_F(ProviderTest, AMissingSingerFailsTheRequestAndKeepsThePatternDirty) {
  const auto pattern = AddPattern({{0, 480, 60, "我"}}, 0, 7);
  pattern->set_singer_id("unknown-singer");
  StartProvider();
  Send(Request::Singing);
  ASSERT_TRUE(WaitForResponses(Response::FailMessage));
  EXPECT_EQ(responses_.back().getFailMsg(), "歌手不存在，请尝试更换歌手后再进行创作");
  // Events are served while waiting, so a dirty mark that lands after the failure message is still
  // seen.
  EXPECT_TRUE(QTest::qWaitFor([&] { return pattern->dirty(); }));
  EXPECT_EQ(CountResponses(Response::UnBlocking), 0);
  EXPECT_TRUE(server_->control().calls().empty());
}

TEST_F(ProviderTest, ARequestDuringALoginRefreshOnlyUnblocks) {
  const auto pattern = AddPattern({{0, 480, 60, "我"}}, 0, 7);
  // Set before the provider starts, so the very first request already meets the refresh.
  account_->setIsRefreshing(true);
  StartProvider();
  Send(Request::Singing);
  ASSERT_TRUE(WaitForResponses(Response::UnBlocking));
  EXPECT_TRUE(QTest::qWaitFor([&] { return pattern->dirty(); }));
  // The single response is the UnBlocking: no Blocking comes before it and no done event follows.
  EXPECT_EQ(responses_.size(), 1);
  EXPECT_TRUE(server_->control().calls().empty());
}

TEST_F(ProviderTest, AnExportOfARenderedWorkAnswersOnlyAllSingingDone) {
  AddPattern({{0, 480, 60, "我"}}, 0, 7);
  StartProvider();
  Send(Request::Singing);
  // Waiting for AllSingingDone alone is not enough here: a late fragment event would land after
  // the clear below and spoil the count of one.
  ASSERT_TRUE(WaitForTheWholeWorkSung());
  responses_.clear();
  // Its value does not count, only its presence.
  Send(Request::Singing, {{"export_audio", false}});
  ASSERT_TRUE(WaitForResponses(Response::AllSingingDone));
  // Lets responses that are already queued arrive, so that a surplus one is counted.
  QCoreApplication::processEvents();
  ASSERT_EQ(responses_.size(), 1);
}

}  // namespace
}  // namespace cantiva
