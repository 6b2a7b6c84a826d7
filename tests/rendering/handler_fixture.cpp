/*
 * Prepares the shared state for the handler tests and reads it back for their checks. The
 * constructor fills the plugin table and connects the hub's signals to lists; a test then queues
 * fragments, calls a handler and asks for the responses, the work left and the analytics.
 */
#include "handler_fixture.h"

#include <QCoreApplication>

#include "fragment_builder.h"
#include "models/rendering/plugins/wr_release_plugin.h"
#include "models/rendering/plugins/wr_shutdown_plugin.h"
#include "models/rendering/plugins/wr_sort_plugin.h"
#include "models/rendering/plugins/wr_statistics_plugin.h"

namespace cantiva::test {

// scoped_hub_ takes the address of the hub, so hub_ must be declared, and thereby built, before
// it.
HandlerFixture::HandlerFixture()
    : hub_(std::make_unique<ModelProvider>()), scoped_hub_(hub_.get()) {
  state_.plugins.insert(WRShutdownPlugin::kKey, new WRShutdownPlugin());
  state_.plugins.insert(WRStatisticsPlugin::kKey, new WRStatisticsPlugin());
  state_.plugins.insert(WRReleasePlugin::kKey, new WRReleasePlugin());
  state_.plugins.insert(WRSortPlugin::kKey, new WRSortPlugin());
  // A signal emitted on the test's own thread runs the lambda at once, so the list is complete
  // when the handler returns.
  QObject::connect(hub_.get(), &ModelProvider::SnRepRenderingByWorkRendering, &receiver_,
                   [this](const WorkRenderingResponseEvent& event) { responses_.append(event); });
  QObject::connect(hub_.get(), &ModelProvider::SnReqRenderingByWorkRendering, &receiver_,
                   [this](const WorkRenderingRequestEvent& event) { requests_.append(event); });
  QObject::connect(hub_.get(), &ModelProvider::SnReqRefreshUserInfoWithTunevaleTokenByNet,
                   &receiver_, [this](bool forced, bool by_user) {
                     refreshes_.append({forced, by_user});
                   });
}

HandlerFixture::~HandlerFixture() {
  // The analytics events still on their way refer to the centre.
  QCoreApplication::processEvents();
  // The table holds raw pointers and owns the plugins. They are deleted here but not removed from
  // it, so nothing may use the table afterwards.
  qDeleteAll(state_.plugins);
}

std::shared_ptr<FragmentFeature> HandlerFixture::Fragment(int64_t track, int64_t pattern,
                                                          uint64_t hash) {
  PatternID id(pattern);
  id.track_id.track_ptr_id = track;
  auto fragment = MakeFragment({0.0}, id);
  // The hash is set by hand, not computed, so tests can use plain numbers. It should be unique, as
  // a repeated one replaces the earlier running entry while the queue keeps both.
  fragment->SetHashId(hash);
  state_.wait_queues[work_rendering::SingingTask].append(fragment);
  state_.running_task_maps[work_rendering::SingingTask].insert(hash, fragment);
  return fragment;
}

QList<uint64_t> HandlerFixture::Waiting() {
  QList<uint64_t> hashes;
  // value() gives an empty list when nothing was queued and, unlike [], adds no entry to the state
  // under test.
  for (const auto& fragment : state_.wait_queues.value(work_rendering::SingingTask)) {
    hashes.append(fragment->GetHashId());
  }
  return hashes;
}

QList<uint64_t> HandlerFixture::Running() {
  const auto keys = state_.running_task_maps.value(work_rendering::SingingTask).keys();
  return QList<uint64_t>(keys.begin(), keys.end());
}

QList<WorkRenderingResponseEvent> HandlerFixture::ResponsesOf(
    WorkRenderingResponseEvent::WorkRenderingResponseEventType type) const {
  QList<WorkRenderingResponseEvent> found;
  for (const auto& response : responses_) {
    if (response.getType() == type) found.append(response);
  }
  return found;
}

QList<AnalyticsEvent> HandlerFixture::TakeAnalytics() {
  // Delivers events still queued for this thread before the store is emptied, so none of them
  // turns up in a later call.
  QCoreApplication::processEvents();
  return sensors_.TakePendingEvents();
}

}  // namespace cantiva::test
