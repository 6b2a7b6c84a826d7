#pragma once

#include <QList>
#include <QObject>

#include "bridge_fixture.h"
#include "synthesis_environment.h"
#include "works/bean/pattern/sing_pattern.h"

namespace cantiva::test {

// BridgeTest with the rendering provider that the application registers on the hub, pointed
// at the local synthesis service: playing a song sings it for real over loopback gRPC. Every
// rendering response is recorded, and a delivered fragment is marked sung on its pattern, as
// the top tool bar does before it checks whether the engine may run.
class SungBridgeTest : public BridgeTest {
 protected:
  // Waits are generous: the machine is shared and the sanitizers are slow.
  static constexpr int kWaitMs = 120000;

  SungBridgeTest();
  ~SungBridgeTest() override;

  int Count(WorkRenderingResponseEvent::WorkRenderingResponseEventType type) const;
  static bool AllFragmentsSung(const SingPattern& pattern);

  SynthesisEnvironment synthesis_;
  QObject receiver_;
  QList<int> responses_;

 private:
  void StartPipeline();
  void Answer(const WorkRenderingResponseEvent& event);
};

}  // namespace cantiva::test
