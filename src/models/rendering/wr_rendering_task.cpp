/*
 * Runs one fragment through its service calls on a pool thread: metadata first, then the addition
 * data, then the wave for singing tasks, and at last the delivery into the shared state. One
 * outcome object goes through all steps, and the first error or interrupt ends the run. Network
 * calls are made without holding the shared mutex here; stubs, trace id and the maps are read or
 * changed in short locked sections. Success is announced to listeners as responses, while a
 * failure that still matters goes back to the hub as a shutdown request.
 */
#include "models/rendering/wr_rendering_task.h"

#include <algorithm>

#include "models/rendering/plugins/wr_delivery_task_plugin.h"
#include "models/rendering/plugins/wr_request_addition_meta_data_plugin.h"
#include "models/rendering/plugins/wr_request_base_meta_data_plugin.h"
#include "models/rendering/plugins/wr_request_rap_meta_data_plugin.h"
#include "models/rendering/plugins/wr_request_wave_data_plugin.h"
#include "models/rendering/plugins/wr_statistics_plugin.h"
#include "models/rendering/rendering_responses.h"
#include "models/rendering/work_rendering_keys.h"
#include "models/util/model_log.h"

namespace cantiva {

using work_rendering::ParameterTask;
using work_rendering::SingingTask;

WRRenderingTask::WRRenderingTask(RenderingSharedState& state, work_rendering::WRTaskType type,
                                 std::shared_ptr<FragmentFeature> fragment)
    : state_(state), type_(type), fragment_(std::move(fragment)) {
  // The pool deletes the task after run(), so nothing may keep a pointer to it. The shared state
  // is held by reference and must outlive the task.
  setAutoDelete(true);
}

bool WRRenderingTask::IsInterrupt() const {
  return state_.interrupt_flag.load() || state_.exit_flag.load();
}

std::pair<std::shared_ptr<SynthStub>, QString> WRRenderingTask::StubAndTrace(const char* key) {
  std::lock_guard lock(state_.rendering_mutex);
  // The copied pointer keeps the stub alive for the whole call, even if a change of address
  // replaces the map entry meanwhile. An unknown key gives a null stub.
  return {state_.stubs.value(key), state_.trace_id};
}

ServiceCallEnv WRRenderingTask::CallEnv() {
  return ServiceCallEnv{state_.rendering_mutex, state_.in_flight_calls, state_.call_deadline};
}

bool WRRenderingTask::RequestMetadata(ServiceCallOutcome& outcome) {
  // The rap flag is set when the fragment is cut and never changes.
  if (fragment_->is_rap_) {
    auto* plugin =
        FindPlugin<WRRequestRapMetaDataPlugin>(state_.plugins, WRRequestRapMetaDataPlugin::kKey);
    // A false from here ends run() without any error report, since an interrupt is not a failure
    // of the fragment.
    if (plugin == nullptr || IsInterrupt()) return false;
    // Rap and plain metadata share the base stub, so one endpoint change moves both.
    const auto [stub, trace] = StubAndTrace(kBaseStubKey);
    plugin->RequestRapMetaData(trace, stub, fragment_, CallEnv(), outcome);
  } else {
    auto* plugin =
        FindPlugin<WRRequestBaseMetaDataPlugin>(state_.plugins, WRRequestBaseMetaDataPlugin::kKey);
    if (plugin == nullptr || IsInterrupt()) return false;
    const auto [stub, trace] = StubAndTrace(kBaseStubKey);
    plugin->RequestBaseMetaData(trace, stub, fragment_, CallEnv(), outcome);
  }
  return CheckWithSendError(outcome);
}

bool WRRenderingTask::RequestAddition(ServiceCallOutcome& outcome) {
  auto* plugin = FindPlugin<WRRequestAdditionMetaDataPlugin>(state_.plugins,
                                                             WRRequestAdditionMetaDataPlugin::kKey);
  if (plugin == nullptr || IsInterrupt()) return false;
  const auto [stub, trace] = StubAndTrace(kAdditionStubKey);
  plugin->RequestAdditionMetaData(trace, stub, fragment_, CallEnv(), outcome);
  return CheckWithSendError(outcome);
}

bool WRRenderingTask::RequestWave(ServiceCallOutcome& outcome) {
  auto* plugin = FindPlugin<WRRequestWaveDataPlugin>(state_.plugins, WRRequestWaveDataPlugin::kKey);
  if (plugin == nullptr || IsInterrupt()) return false;
  const auto [stub, trace] = StubAndTrace(kWaveStubKey);
  plugin->RequestWaveData(trace, stub, fragment_, CallEnv(), outcome);
  return CheckWithSendError(outcome);
}

void WRRenderingTask::run() {
  if (IsInterrupt()) return;
  ServiceCallOutcome outcome;
  // The steps short-circuit: after failed metadata no addition call is made, and whatever report
  // was due has already been sent by the check inside the step.
  if (!RequestMetadata(outcome) || !RequestAddition(outcome)) return;
  if (type_ == SingingTask && !RequestWave(outcome)) return;

  auto* delivery = FindPlugin<WRDeliveryTaskPlugin>(state_.plugins, WRDeliveryTaskPlugin::kKey);
  if (delivery == nullptr || IsInterrupt()) return;
  bool all_done = false;
  std::optional<FragmentFeature> delivered;
  PatternID pattern_id;
  unsigned long hash_id = 0;
  long engine_id = -1;
  {
    std::lock_guard lock(state_.rendering_mutex);
    // Must come before the delivery, which is handed the running map this test relies on. The copy
    // also lets a later error report read the fragment without the mutex.
    delivered = CaptureIfCurrent();
    delivery->DeliveryTask(type_, state_.pattern_fragment_lists, state_.wait_queues[type_],
                           state_.running_task_maps[type_], state_.result_cache, fragment_,
                           outcome.error_code, state_.target);
    // Tested under the same lock as the delivery, so tasks finishing together do not both see the
    // last fragment leave. With two running and none waiting, the first to deliver finds one left
    // and gets false; the second finds none and gets true.
    all_done = state_.wait_queues.value(type_).isEmpty() &&
               state_.running_task_maps.value(type_).isEmpty();
    // The ids are copied under the lock because request handlers set the hash on shared fragments
    // while holding it.
    pattern_id = fragment_->get_pattern_id();
    hash_id = fragment_->GetHashId();
    engine_id = fragment_->get_fragment_id();
  }
  if (type_ == ParameterTask) {
    MODEL_LOG(INFO, LOG_CAT_RENDERING)
        << "7.4 Fragment " << hash_id << " 参数交付完成，Audio Id：" << engine_id;
  }
  // The service steps all ended with error code 0, so an error at this point can only stem from
  // the delivery.
  if (IsInterrupt() || !SendError(outcome, delivered)) return;
  state_.wake_up.notify_all();
  Report(all_done, pattern_id, hash_id);
}

void WRRenderingTask::Report(bool all_done, const PatternID& pattern_id, unsigned long hash_id) {
  WorkRenderingResponseEvent done(type_ == SingingTask
                                      ? WorkRenderingResponseEvent::SingingFragmentDone
                                      : WorkRenderingResponseEvent::ParameterFragmentDone);
  done.setPatternId(pattern_id);
  done.setFraHash(hash_id);
  SendRenderingResponse(done);
  // The fragment's own answer always precedes the all-done one, so a listener has heard of the
  // last fragment before the end is declared.
  if (!all_done) return;
  WorkRenderingResponseEvent finished(type_ == SingingTask
                                          ? WorkRenderingResponseEvent::AllSingingDone
                                          : WorkRenderingResponseEvent::AllParametersDone);
  finished.setPatternId(pattern_id);
  SendRenderingResponse(finished);
  if (type_ == ParameterTask) {
    MODEL_LOG(INFO, LOG_CAT_RENDERING) << "7.5 参数类型任务全部完成...";
    return;
  }
  MODEL_LOG(INFO, LOG_CAT_RENDERING) << "8.5 合成类型任务全部完成...";
  if (auto* statistics = FindPlugin<WRStatisticsPlugin>(state_.plugins, WRStatisticsPlugin::kKey)) {
    QString no_reason;
    statistics->UploadStatistics(true, no_reason, false);
  }
}

std::optional<FragmentFeature> WRRenderingTask::CaptureIfCurrent() {
  const unsigned long hash_id = fragment_->GetHashId();
  RunningTaskMap& running = state_.running_task_maps[type_];
  const auto entry = running.constFind(hash_id);
  // Compares the object and not just the hash, since a re-cut can bring a new fragment with an
  // equal hash. In that case the entry belongs to the newer one and stays.
  if (entry == running.cend() || entry.value() != fragment_) return std::nullopt;
  const FragmentList current = state_.pattern_fragment_lists.value(fragment_->get_pattern_id());
  const bool still_wanted = std::any_of(current.begin(), current.end(), [hash_id](const auto& f) {
    return f->GetHashId() == hash_id;
  });
  if (still_wanted) return *fragment_;
  // The pattern no longer holds this hash, as after an edit. If hash 7 is running and the pattern
  // now lists 8 and 9, entry 7 is removed so that it does not count as running work.
  running.remove(hash_id);
  return std::nullopt;
}

bool WRRenderingTask::CheckWithSendError(const ServiceCallOutcome& outcome) {
  if (outcome.error_code == 0) return true;
  std::optional<FragmentFeature> failed;
  {
    std::lock_guard lock(state_.rendering_mutex);
    failed = CaptureIfCurrent();
  }
  // An obsolete failure may have freed a slot.
  if (!failed) state_.wake_up.notify_all();
  return SendError(outcome, failed);
}

bool WRRenderingTask::SendError(const ServiceCallOutcome& outcome,
                                const std::optional<FragmentFeature>& failed) {
  // True lets the caller go on, which happens only without an error. Every other path returns
  // false, whether or not a report was sent.
  if (outcome.error_code == 0) return true;
  if (!failed) return false;
  WorkRenderingRequestEvent report(WorkRenderingRequestEvent::Shutdown);
  report.PutParameter(rendering_keys::kTargetFragment, QVariant::fromValue(*failed));
  report.PutParameter(rendering_keys::kErrorCode, outcome.error_code);
  // An error code can arrive with an OK call status, for example when the delivery sets it. The
  // key is then left out, so its presence marks a failed call.
  if (outcome.status_code != grpc::StatusCode::OK) {
    report.PutParameter(rendering_keys::kGrpcCode, static_cast<int>(outcome.status_code));
  }
  report.PutParameter(rendering_keys::kSysErrorInfo, outcome.error_text);
  SendRenderingRequest(report);
  return false;
}

}  // namespace cantiva
