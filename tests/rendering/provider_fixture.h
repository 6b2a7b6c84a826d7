#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <chrono>
#include <memory>

#include "local_synth_service.h"
#include "models/hub/model_provider.h"
#include "models/rendering/work_rendering_provider.h"
#include "models/work/user_work_center.h"
#include "recording_engine.h"
#include "song_builder.h"
#include "synthesis_environment.h"
#include "util/scoped_instance_override.h"

namespace cantiva::test {

inline constexpr int kEngineTrackId = 1;

// A fresh hub, recording engine and synthesis environment (singers, account, the local
// synthesis service), an open-works service with one open work holding a singing track, and
// a rendering provider on its own thread pointed at the service.
class ProviderFixture : public ::testing::Test {
 protected:
  ProviderFixture();
  ~ProviderFixture() override;

  // Starts the provider (calls give up after `deadline`) and waits until it is ready.
  void StartProvider(std::chrono::milliseconds deadline = std::chrono::seconds(30));
  // Releases the provider as the hub does and waits until it and its thread are gone;
  // false when that does not happen within `timeout_ms`.
  bool StopProvider(int timeout_ms = 10000);

  // A singing pattern on the work's track at `real_pos` ticks with engine id `engine_id`.
  std::shared_ptr<SingPattern> AddPattern(const QList<NoteFields>& notes, int real_pos,
                                          long engine_id);
  // Emits a request on the hub from this (the user-interface) thread.
  void Send(WorkRenderingRequestEvent::WorkRenderingRequestEventType type,
            const QMap<QString, QVariant>& parameters = {});
  // Serves events until `count` responses of `type` have arrived.
  bool WaitForResponses(WorkRenderingResponseEvent::WorkRenderingResponseEventType type,
                        int count = 1, int timeout_ms = 20000);
  int CountResponses(WorkRenderingResponseEvent::WorkRenderingResponseEventType type) const;
  // Serves events until a singing request that renders the whole work is answered: its
  // all-done event and the done event of each of the work's fragments. Tasks report from their
  // own pool threads, so the last fragments' done events may come after the all-done event.
  bool WaitForTheWholeWorkSung(int timeout_ms = 20000);
  // The interrupt requests the pipeline sent itself.
  QList<WorkRenderingRequestEvent> InterruptRequests() const;
  // True when no fragment waits or runs; reads under the rendering mutex.
  bool Idle();
  FragmentList PatternFragments(const PatternID& id);
  int CallsOf(synth::SynthMethod method) const;

  RenderingSharedState& state() { return provider_->shared_state(); }

  std::unique_ptr<ModelProvider> hub_;
  ScopedInstanceOverride<ModelProvider> scoped_hub_;
  RecordingEngine engine_;
  ScopedInstanceOverride<RenderingEngine> scoped_engine_{&engine_};
  SynthesisEnvironment synthesis_;
  SingerCenter& singers_ = synthesis_.singers();
  UserAccount* const account_ = &synthesis_.account();
  synth::SynthServer* const server_ = synthesis_.server();
  std::unique_ptr<UserWorkCenter> center_;
  std::unique_ptr<ScopedInstanceOverride<UserWorkCenter>> scoped_center_;
  std::shared_ptr<Work> work_;
  std::shared_ptr<SingTrack> track_;
  QObject receiver_;
  QList<WorkRenderingResponseEvent> responses_;
  QList<WorkRenderingRequestEvent> requests_;
  QThread* thread_ = nullptr;
  QPointer<WorkRenderingProvider> provider_;
};

}  // namespace cantiva::test
