#pragma once

#include <QRunnable>
#include <memory>
#include <optional>

#include "models/rendering/plugins/wr_request_context.h"
#include "models/rendering/rendering_shared_state.h"

namespace cantiva {

// Carries one fragment through the service calls of its task type and hands the results
// over; runs on the scheduler's pool and deletes itself afterwards. A failed step does not
// report by itself: it becomes an interrupt request on the hub carrying the error.
class WRRenderingTask : public QRunnable {
 public:
  WRRenderingTask(RenderingSharedState& state, work_rendering::WRTaskType type,
                  std::shared_ptr<FragmentFeature> fragment);

  void run() override;

  // The stop test between the steps: the interrupt or the exit flag is set.
  bool IsInterrupt() const;
  // True when `outcome` holds no error; otherwise false, and the failure is reported only
  // while this very fragment object is still recorded as running and its pattern still holds
  // a fragment of its hash, so that a stale failure never stops newer work. A failure made
  // obsolete by an edit frees its running slot instead.
  bool CheckWithSendError(const ServiceCallOutcome& outcome);

 private:
  // The stub of `key` and the trace id, copied under the rendering mutex.
  std::pair<std::shared_ptr<SynthStub>, QString> StubAndTrace(const char* key);
  ServiceCallEnv CallEnv();
  // A copy of the fragment when a failure of it is still worth reporting; drops an obsolete
  // fragment from the running map. The caller holds the rendering mutex.
  std::optional<FragmentFeature> CaptureIfCurrent();
  bool SendError(const ServiceCallOutcome& outcome, const std::optional<FragmentFeature>& failed);
  bool RequestMetadata(ServiceCallOutcome& outcome);
  bool RequestAddition(ServiceCallOutcome& outcome);
  bool RequestWave(ServiceCallOutcome& outcome);
  void Report(bool all_done, const PatternID& pattern_id, unsigned long hash_id);

  RenderingSharedState& state_;
  const work_rendering::WRTaskType type_;
  std::shared_ptr<FragmentFeature> fragment_;
};

// Base (or rap) metadata, addition metadata, the sung audio, delivery.
class WRSingingTask : public WRRenderingTask {
 public:
  WRSingingTask(RenderingSharedState& state, std::shared_ptr<FragmentFeature> fragment)
      : WRRenderingTask(state, work_rendering::SingingTask, std::move(fragment)) {}
};

// Base (or rap) metadata, addition metadata, delivery; no audio.
class WRParameterTask : public WRRenderingTask {
 public:
  WRParameterTask(RenderingSharedState& state, std::shared_ptr<FragmentFeature> fragment)
      : WRRenderingTask(state, work_rendering::ParameterTask, std::move(fragment)) {}
};

}  // namespace cantiva
