/*
 * Puts each test on virtual audio and MIDI and takes everything down again afterwards. The
 * constructor selects and resets the virtual systems before the test creates an engine; the test
 * may then choose devices and start it. The destructor destroys the engine before it empties the
 * shared ContextBridge slots.
 */
#include "engine_fixture.h"

#include <cstdlib>
#include <thread>

#include "virtual_midi/virtual_midi_system.h"

namespace cantiva::test {

// Tests the condition before the clock, so one that already holds returns true even with a zero
// limit.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

EngineTest::EngineTest() {
  setenv(virtual_audio::kSelectEnvironmentVariable, "1", 1);
  setenv(virtual_midi::kSelectEnvironmentVariable, "1", 1);
  devices().reset();
  devices().setPacing(virtual_audio::Pacing::kManual);
  virtual_midi::VirtualMidiSystem::instance().reset();
}

EngineTest::~EngineTest() {
  ContextBridge::destroy();
  for (auto* slot : {&ContextBridge::mAudioDeviceHandler, &ContextBridge::mSampleRateHandler,
                     &ContextBridge::mExportEndHandler, &ContextBridge::mPlayEndHandler}) {
    *slot = nullptr;
  }
  ContextBridge::mPlayProgressHandler = nullptr;
  ContextBridge::mRMSHandler = nullptr;
  ContextBridge::midi_message_handler_ = nullptr;
  ContextBridge::midi_controller_message_handler_ = nullptr;
  devices().reset();
}

void EngineTest::useDevices(const std::vector<double>& rates) {
  std::vector<virtual_audio::DeviceSpec> specs;
  for (size_t i = 0; i < rates.size(); ++i) {
    specs.push_back({"Device " + std::to_string(i + 1), rates[i]});
  }
  devices().setDevices(specs, 0);
}

// A failed ASSERT leaves only this function; the calling test goes on.
void EngineTest::startEngine() {
  ASSERT_TRUE(ContextBridge::create());
  ASSERT_TRUE(ContextBridge::start());
}

}  // namespace cantiva::test
