#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QMap>
#include <QObject>
#include <QVariant>
#include <chrono>
#include <memory>

#include "models/hub/model_provider.h"
#include "models/rendering/rendering_shared_state.h"
#include "models/rendering/work_rendering_event.h"
#include "models/telemetry/diagnosis_center.h"
#include "models/telemetry/sensor_center.h"
#include "models/work/user_work_center.h"
#include "recording_engine.h"
#include "util/scoped_instance_override.h"
#include "works/bean/singer_center.h"

namespace cantiva::test {

// Shared rendering state with the plugins the interrupt, seek and release handlers use, a
// fresh hub whose responses and requests are recorded, a render diagnosis on a clock the
// test moves, a fresh analytics centre, singer catalogue, works service and engine.
// One analytics event the pipeline sent.
struct AnalyticsEvent {
  QString name;
  QVariantMap properties;
};

// Keeps the rendering events instead of sending them, so tests can read them.
class RecordingSensorCenter : public SensorCenter {
 public:
  void SendFinishRendingEvent(const bool& success, const QString& reason,
                              qint64 milliseconds) override {
    pending_.append({"finish_rendering",
                     {{"is_successful", success},
                      {"which_failed_reason", reason},
                      {"milliseconds", milliseconds}}});
  }
  QList<AnalyticsEvent> TakePendingEvents() { return std::exchange(pending_, {}); }

 private:
  QList<AnalyticsEvent> pending_;
};

class HandlerFixture : public ::testing::Test {
 protected:
  HandlerFixture();
  ~HandlerFixture() override;

  // A fragment of `track` and `pattern` with hash id `hash`, queued and recorded running.
  std::shared_ptr<FragmentFeature> Fragment(int64_t track, int64_t pattern, uint64_t hash);
  // Hash ids of the fragments waiting and running under the singing type.
  QList<uint64_t> Waiting();
  QList<uint64_t> Running();
  QList<WorkRenderingResponseEvent> ResponsesOf(
      WorkRenderingResponseEvent::WorkRenderingResponseEventType type) const;
  // The analytics events sent so far (delivered on this thread).
  QList<AnalyticsEvent> TakeAnalytics();

  std::chrono::steady_clock::time_point now_{};
  RenderingSharedState state_;
  std::unique_ptr<ModelProvider> hub_;
  ScopedInstanceOverride<ModelProvider> scoped_hub_;
  DiagnosisCenter diagnosis_{[this] { return now_; }};
  ScopedInstanceOverride<DiagnosisCenter> scoped_diagnosis_{&diagnosis_};
  RecordingSensorCenter sensors_;
  ScopedInstanceOverride<SensorCenter> scoped_sensors_{&sensors_};
  SingerCenter singers_;
  ScopedInstanceOverride<SingerCenter> scoped_singers_{&singers_};
  UserWorkCenter center_;
  ScopedInstanceOverride<UserWorkCenter> scoped_center_{&center_};
  RecordingEngine engine_;
  ScopedInstanceOverride<RenderingEngine> scoped_engine_{&engine_};
  QObject receiver_;
  QList<WorkRenderingResponseEvent> responses_;
  QList<WorkRenderingRequestEvent> requests_;
  // (forced, asked by the user) of every login refresh request.
  QList<std::pair<bool, bool>> refreshes_;
};

}  // namespace cantiva::test
