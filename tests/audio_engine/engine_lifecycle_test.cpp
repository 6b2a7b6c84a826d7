/*
 * Takes the engine through create, start, stop and destroy and checks what ContextBridge answers
 * in each state. Rendering is manual except in the real-time test, so elsewhere frames are
 * rendered only when a test asks for them. The last two tests add concurrency: a device thread
 * that renders during track edits, and callers that keep using the facade across destroy.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine_fixture.h"
#include "log_capture.h"

namespace cantiva::test {
namespace {

using EngineLifecycleTest = EngineTest;

TEST_F(EngineLifecycleTest, CreatesOnTheDefaultVirtualDeviceAndReportsItsRateOnceStarted) {
  ASSERT_TRUE(ContextBridge::create());
  EXPECT_TRUE(ContextBridge::exist());
  // The rendering threads are told nothing until the engine runs.
  EXPECT_EQ(ContextBridge::GetSampleRate(), 0);
  ASSERT_TRUE(ContextBridge::start());
  EXPECT_EQ(ContextBridge::GetSampleRate(), 48000);
  EXPECT_EQ(ContextBridge::getDefaultOutputAudioDeviceName(), "Virtual Output 2");
  EXPECT_EQ(devices().runningDevice().name, "Virtual Output 2");
}

TEST_F(EngineLifecycleTest, FailsWithoutAnOutputDevice) {
  // An empty list with index -1 leaves no default to open.
  devices().setDevices({}, -1);
  LogCapture log;
  EXPECT_FALSE(ContextBridge::create());
  EXPECT_TRUE(log.Contains(google::GLOG_ERROR, "Init audio device failed"));
  // The engine object stays; nothing else reaches it.
  EXPECT_TRUE(ContextBridge::exist());
  EXPECT_EQ(ContextBridge::addTrack(audio::kAISingerNodeType), -1);
}

TEST_F(EngineLifecycleTest, StopReportsWhetherItWasAttached) {
  startEngine();
  EXPECT_TRUE(ContextBridge::stop());
  EXPECT_FALSE(ContextBridge::stop());
  EXPECT_FALSE(ContextBridge::IsBeat());
  // Detached, the graph is not rendered and the clock stands.
  ContextBridge::startBeat();
  // 4800 frames would move a running clock by 0.1 s at 48000.
  render(4800);
  EXPECT_EQ(ContextBridge::getCurrentTime(), 0.0);
}

TEST_F(EngineLifecycleTest, CanBeCreatedAgainAfterDestroy) {
  startEngine();
  ContextBridge::destroy();
  EXPECT_FALSE(ContextBridge::exist());
  EXPECT_EQ(ContextBridge::GetSampleRate(), 0);
  startEngine();
  EXPECT_EQ(ContextBridge::GetSampleRate(), 48000);
  EXPECT_GE(ContextBridge::addTrack(audio::kAISingerNodeType), 0);
  EXPECT_EQ(render(1024), 1024);
}

TEST_F(EngineLifecycleTest, PlaysInRealTimeWhileTracksComeAndGo) {
  // Set before the start, in place of the fixture's manual pacing; the test itself never calls
  // render.
  devices().setPacing(virtual_audio::Pacing::kRealTime);
  startEngine();
  ContextBridge::startBeat();
  // The graph is rebuilt aside and swapped in while the device thread keeps rendering it.
  for (int i = 0; i < 5; ++i) {
    const int singing = ContextBridge::addTrack(audio::kAISingerNodeType);
    const int clips = ContextBridge::addTrack(audio::kRawAudioNodeType);
    EXPECT_TRUE(ContextBridge::removeTrack(singing));
    EXPECT_TRUE(ContextBridge::removeTrack(clips));
  }
  EXPECT_TRUE(WaitUntil([] { return ContextBridge::getCurrentTime() > 0.1; }));
}

TEST_F(EngineLifecycleTest, DestroyWhileOtherThreadsCallTheFacade) {
  startEngine();
  const int track = ContextBridge::addTrack(audio::kAISingerNodeType);
  std::atomic<bool> destroyed{false};
  std::atomic<bool> finish{false};
  std::atomic<int> answersAfterDestroy{0};
  std::vector<std::thread> callers;
  for (int i = 0; i < 4; ++i) {
    callers.emplace_back([&] {
      while (!finish.load()) {
        // Read before the calls: a caller that sees true here began its calls after destroy
        // returned, so the rate must be 0. Reading the flag afterwards could pair a rate fetched
        // earlier with a destroy that came in between.
        const bool wasDestroyed = destroyed.load();
        const int rate = ContextBridge::GetSampleRate();
        ContextBridge::RemoveAllFragments(track, -1);
        ContextBridge::RemoveAllFragments(-1, -1);
        ContextBridge::RemoveAISingerFragment(track, 1, 1);
        ContextBridge::seek(0.5);
        if (wasDestroyed) {
          EXPECT_EQ(rate, 0);
          ++answersAfterDestroy;
        }
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ContextBridge::destroy();
  destroyed = true;
  // More than 40 answers, summed over the four callers, must come after destroy. EXPECT rather
  // than ASSERT matters: returning early would destroy joinable threads, which ends the process.
  EXPECT_TRUE(WaitUntil([&] { return answersAfterDestroy.load() > 40; }));
  finish = true;
  for (auto& caller : callers) caller.join();
}

}  // namespace
}  // namespace cantiva::test
