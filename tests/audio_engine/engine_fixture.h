#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "audio/context_bridge.h"
#include "virtual_audio/virtual_audio_system.h"

namespace cantiva::test {

// Polls `condition` until it holds or a generous limit passes; the result says which. For
// events that arrive on the engine's own threads.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(20));

// Every engine test plays into the virtual output devices (manual pacing, 512-frame blocks)
// and reads the virtual MIDI inputs; the engine, the benches and the facade's slots are
// reset after each test.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  static virtual_audio::VirtualAudioSystem& devices() {
    return virtual_audio::VirtualAudioSystem::instance();
  }
  // Devices at these rates, named "Device 1", "Device 2", ...; the first is the default.
  static void useDevices(const std::vector<double>& rates);
  // create() and start() through the facade.
  static void startEngine();
  // A round trip to the engine's message thread: what was queued there before (device
  // broadcasts, graph rebuilds) has been handled when it returns.
  static void settle() { ContextBridge::getDefaultOutputAudioDeviceName(); }
  // Renders `frames` frames through the device callback.
  static int render(int frames) { return devices().render(frames); }
};

}  // namespace cantiva::test
