#pragma once

#include <QList>
#include <QObject>

#include "bridge_fixture.h"
#include "synthesis_environment.h"
#include "works/bean/pattern/sing_pattern.h"

namespace cantiva::test {

// BridgeTest with the rendering provider that the application registers on the hub, pointed
// at the local synthesis service: playing a song sings it for real over loopback gRPC. Every
// rendering response is recorded. A delivered fragment is marked sung on its pattern by the
// fixture, as the top tool bar does before it checks whether the engine may run, unless the
// test runs the application's own top bar for that.
class SungBridgeTest : public BridgeTest {
 protected:
  // Waits are generous: the machine is shared and the sanitizers are slow.
  static constexpr int kWaitMs = 120000;

  enum class FragmentMarks { kByTheFixture, kByTheApplication };

  explicit SungBridgeTest(FragmentMarks marks = FragmentMarks::kByTheFixture);
  ~SungBridgeTest() override;

  int Count(WorkRenderingResponseEvent::WorkRenderingResponseEventType type) const;
  static bool AllFragmentsSung(const SingPattern& pattern);

  SynthesisEnvironment synthesis_;
  QObject receiver_;
  QList<int> responses_;

 private:
  void StartPipeline();
  void Answer(const WorkRenderingResponseEvent& event);

  FragmentMarks marks_;
};

}  // namespace cantiva::test
