/*
 * Connects the bridge fixture to a running synthesis service and follows its answers. Responses
 * are recorded from before the pipeline starts, and finished fragments may be marked on their
 * patterns, which is what AllFragmentsSung later inspects.
 */
#include "sung_bridge_fixture.h"

#include <algorithm>

#include "event_wait.h"
#include "models/telemetry/diagnosis_center.h"

namespace cantiva::test {

SungBridgeTest::SungBridgeTest(FragmentMarks marks) : marks_(marks) {
  // The connection ends with receiver_, a member of this class, so no response reaches Answer
  // while the base destructor processes events.
  QObject::connect(&hub_, &ModelProvider::SnRepRenderingByWorkRendering, &receiver_,
                   [this](const WorkRenderingResponseEvent& event) { Answer(event); });
  StartPipeline();
}

SungBridgeTest::~SungBridgeTest() {
  // The pipeline stops before the engine that it hands fragments to goes.
  hub_.SlRelease();
}

// ASSERT macros need a function returning void. A failure leaves only this function, and the
// constructor still completes.
void SungBridgeTest::StartPipeline() {
  ASSERT_TRUE(synthesis_.server());
  bool ready = false;
  QObject::connect(&hub_, &ModelProvider::SnGrpcInitSuccess, &receiver_,
                   [&ready] { ready = true; });
  hub_.InitGrpc();
  ASSERT_TRUE(ServeEventsUntil([&] { return ready; }, kWaitMs));
  // As a program running its own service does: every call kind goes to that service.
  DiagnosisCenter diagnosis;
  diagnosis.set_default_endpoint(QString::fromStdString(synthesis_.server()->address()));
  diagnosis.RenderRestart(false);
}

void SungBridgeTest::Answer(const WorkRenderingResponseEvent& event) {
  // Recorded before the filter below, so Count sees every response type in either marking mode.
  responses_.append(event.getType());
  if (marks_ != FragmentMarks::kByTheFixture ||
      event.getType() != WorkRenderingResponseEvent::SingingFragmentDone) {
    return;
  }
  // The cast gives null when the pattern is gone or is not a singing one, and the response is then
  // only recorded.
  if (const auto sung =
          std::dynamic_pointer_cast<SingPattern>(work().GetPattern(event.getPatternId()))) {
    sung->SetFragmentInfoSuccess(event.getFraHash());
  }
}

int SungBridgeTest::Count(WorkRenderingResponseEvent::WorkRenderingResponseEventType type) const {
  return static_cast<int>(responses_.count(type));
}

bool SungBridgeTest::AllFragmentsSung(const SingPattern& pattern) {
  const auto& fragments = pattern.GetFragmentsInfo();
  // all_of is true for an empty list, so a pattern without fragments is ruled out first.
  return !fragments.isEmpty() && std::all_of(fragments.begin(), fragments.end(),
                                             [](const auto& info) { return info.success; });
}

}  // namespace cantiva::test
