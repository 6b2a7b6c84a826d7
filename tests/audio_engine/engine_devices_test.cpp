/*
 * Runs the engine on virtual output devices and checks which names it lists, which device it opens
 * and which sample rate it follows. Tests set up the devices first, start the engine through
 * ContextBridge, then change the setup or the selection. Changes arrive asynchronously, so an
 * expected event is awaited with WaitUntil, and settle comes before a check that nothing more
 * happened.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "engine_fixture.h"
#include "log_capture.h"

namespace cantiva::test {
namespace {

using Names = std::vector<std::string>;

struct ListCase {
  Names devices;
  int defaultIndex;
  Names expected;
};

class OutputDeviceListTest : public EngineTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(OutputDeviceListTest, ListsTheDefaultFirstAndHidesConferenceLoopbacks) {
  std::vector<virtual_audio::DeviceSpec> specs;
  for (const auto& name : GetParam().devices) specs.push_back({name, 48000.0});
  devices().setDevices(specs, GetParam().defaultIndex);
  startEngine();
  EXPECT_EQ(ContextBridge::getOutputAudioDeviceNames(), GetParam().expected);
}

// The default, index 1 here, moves to the front and the rest keep their order. "WeMeet Audio" is
// dropped when it is not the default but stays when it is, as in the third case.
INSTANTIATE_TEST_SUITE_P(
    Lists, OutputDeviceListTest,
    ::testing::Values(
        ListCase{{"First", "Second", "Third"}, 1, {"Second", "First", "Third"}},
        ListCase{{"First", "Second", "WeMeet Audio"}, 1, {"Second", "First"}},
        ListCase{{"First", "WeMeet Audio", "Third"}, 1, {"WeMeet Audio", "First", "Third"}}));

// The slots are filled before a test starts the engine, so no early call is missed. The counters
// are atomic because calls can come from engine threads.
class DeviceChangeTest : public EngineTest {
 protected:
  DeviceChangeTest() {
    ContextBridge::mAudioDeviceHandler = [this] { ++listChanges; };
    ContextBridge::mSampleRateHandler = [this] { ++rateChanges; };
  }
  std::atomic<int> listChanges{0};
  std::atomic<int> rateChanges{0};
};

TEST_F(DeviceChangeTest, PluggingInADeviceRaisesTheDeviceHandlerAndRenamingDoesNot) {
  useDevices({48000, 48000});
  startEngine();
  devices().renameDevice("Device 2", "Renamed");
  settle();
  // A second round trip covers work that handling the first batch queued in turn.
  settle();
  EXPECT_EQ(listChanges.load(), 0);
  devices().setDevices({{"Device 1", 48000}, {"Renamed", 48000}, {"Plugged", 48000}}, 0);
  EXPECT_TRUE(WaitUntil([&] { return listChanges.load() == 1; }));
  settle();
  EXPECT_EQ(listChanges.load(), 1);
  EXPECT_EQ(rateChanges.load(), 0);
}

TEST_F(DeviceChangeTest, SwitchingToADeviceWithAnotherRateResetsTheEngineRate) {
  useDevices({44100, 48000, 48000});
  startEngine();
  ASSERT_EQ(ContextBridge::GetSampleRate(), 44100);
  LogCapture log;
  ContextBridge::setOutputAudioDevice("Device 2");
  ASSERT_TRUE(WaitUntil([&] { return rateChanges.load() == 1; }));
  EXPECT_EQ(ContextBridge::GetSampleRate(), 48000);
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Output audio device name: Device 2"));
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Reset sample rate 48000"));
  EXPECT_EQ(devices().runningDevice().name, "Device 2");

  // Device 3 also runs at 48000, so the device changes while the rate handler stays at one call.
  ContextBridge::setOutputAudioDevice("Device 3");
  ASSERT_TRUE(WaitUntil([] { return devices().runningDevice().name == "Device 3"; }));
  settle();
  settle();
  EXPECT_EQ(rateChanges.load(), 1);
}

TEST_F(DeviceChangeTest, ARateChangeOfTheOpenDeviceIsFollowed) {
  useDevices({44100});
  startEngine();
  devices().setSampleRate("Device 1", 48000);
  ASSERT_TRUE(WaitUntil([&] { return rateChanges.load() == 1; }));
  settle();
  EXPECT_EQ(ContextBridge::GetSampleRate(), 48000);
  // The master clock counts seconds at the new rate.
  ContextBridge::startBeat();
  // 48000 frames are one second at the new rate; counted at 44100 they would read as about 1.088.
  ASSERT_EQ(render(48000), 48000);
  EXPECT_DOUBLE_EQ(ContextBridge::getCurrentTime(), 1.0);
}

TEST_F(DeviceChangeTest, SelectingTheOpenDeviceOrNoNameChangesNothing) {
  // The rates differ, so an unwanted switch to Device 2 would also show as a rate change.
  useDevices({44100, 48000});
  startEngine();
  ContextBridge::setOutputAudioDevice("");
  ContextBridge::setOutputAudioDevice("Device 1");
  settle();
  settle();
  EXPECT_EQ(devices().runningDevice().name, "Device 1");
  EXPECT_EQ(rateChanges.load(), 0);
}

}  // namespace
}  // namespace cantiva::test
