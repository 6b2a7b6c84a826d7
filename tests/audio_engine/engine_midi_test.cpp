/*
 * Feeds raw MIDI bytes into virtual inputs and checks the key events and transport commands that
 * reach the ContextBridge handlers. The fixture installs its recording handlers first and then
 * starts the engine, which opens the first input. Tests inject messages and afterwards compare the
 * recorded events, so both order and count matter.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "engine_fixture.h"
#include "log_capture.h"
#include "virtual_midi/virtual_midi_system.h"

namespace cantiva::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using KeyEvent = std::pair<int, bool>;

class EngineMidiTest : public EngineTest {
 protected:
  EngineMidiTest() {
    ContextBridge::midi_message_handler_ = [this](int key, bool on) {
      std::lock_guard lock(mutex);
      keys.emplace_back(key, on);
    };
    ContextBridge::midi_controller_message_handler_ = [this](int command) {
      std::lock_guard lock(mutex);
      commands.push_back(command);
    };
    startEngine();
  }
  // Goes to the first input and gives false once that input is closed, as after destroy.
  static bool inject(const Bytes& bytes) {
    return virtual_midi::VirtualMidiSystem::instance().inject("virtual-midi-1", bytes);
  }
  // Empties the record as it returns it, so a later call sees only newer events.
  std::vector<KeyEvent> takeKeys() {
    std::lock_guard lock(mutex);
    return std::exchange(keys, {});
  }

  std::mutex mutex;
  std::vector<KeyEvent> keys;
  std::vector<int> commands;
};

struct MidiCase {
  const char* what;
  std::vector<Bytes> messages;
  std::vector<KeyEvent> expected;
};

class MidiKeyTest : public EngineMidiTest, public ::testing::WithParamInterface<MidiCase> {};

TEST_P(MidiKeyTest, TurnsMessagesIntoKeyEvents) {
  for (const auto& message : GetParam().messages) ASSERT_TRUE(inject(message));
  EXPECT_EQ(takeKeys(), GetParam().expected) << GetParam().what;
}

// In the third case key 61 was never pressed, so neither form of release gives an event. In the
// last, keys 62 and 63 are held and a single message ends both, reported in the order 62, 63.
INSTANTIATE_TEST_SUITE_P(
    Keys, MidiKeyTest,
    ::testing::Values(
        MidiCase{"note on and off", {{0x90, 60, 100}, {0x80, 60, 0}}, {{60, true}, {60, false}}},
        MidiCase{"velocity 0 ends a held key",
                 {{0x91, 64, 90}, {0x91, 64, 0}},
                 {{64, true}, {64, false}}},
        MidiCase{"a key that is not held gives nothing", {{0x80, 61, 0}, {0x90, 61, 0}}, {}},
        MidiCase{"all notes off ends every held key",
                 {{0x90, 62, 80}, {0x90, 63, 80}, {0xB0, 0x7B, 0}},
                 {{62, true}, {63, true}, {62, false}, {63, false}}}));

// The fifth byte arrives as the command: 0x01 gives 1 and 0x02 gives 2. The third byte differs,
// 0x7F and 0x10, and both messages are accepted.
TEST_F(EngineMidiTest, MachineControlCommandsReachTheTransport) {
  LogCapture log;
  ASSERT_TRUE(inject({0xF0, 0x7F, 0x7F, 0x06, 0x01, 0xF7}));
  ASSERT_TRUE(inject({0xF0, 0x7F, 0x10, 0x06, 0x02, 0xF7}));
  EXPECT_EQ(commands, (std::vector<int>{1, 2}));
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Midi machine control 1"));
  EXPECT_TRUE(takeKeys().empty());
}

TEST_F(EngineMidiTest, ListsTheInputsAndOpensOnlyExistingIndices) {
  auto& midi = virtual_midi::VirtualMidiSystem::instance();
  EXPECT_EQ(ContextBridge::MIDIInputDevices(),
            (std::vector<std::string>{"Virtual MIDI Keyboard 1", "Virtual MIDI Keyboard 2"}));
  // Creation opened the first input.
  EXPECT_EQ(midi.startedCount("virtual-midi-1"), 1);
  EXPECT_EQ(midi.startedCount("virtual-midi-2"), 0);
  // Two inputs make 0 and 1 the valid indices; 2 is one past the end.
  ContextBridge::SetMIDIInput(2);
  ContextBridge::SetMIDIInput(-1);
  EXPECT_EQ(midi.startedCount("virtual-midi-2"), 0);
  ContextBridge::SetMIDIInput(1);
  EXPECT_EQ(midi.startedCount("virtual-midi-2"), 1);
  // The first stays open; both arrive at the same handler.
  ASSERT_TRUE(midi.inject("virtual-midi-2", {0x90, 70, 1}));
  ASSERT_TRUE(inject({0x90, 71, 1}));
  EXPECT_EQ(takeKeys(), (std::vector<KeyEvent>{{70, true}, {71, true}}));
}

TEST_F(EngineMidiTest, DestroyClosesTheInputs) {
  ContextBridge::destroy();
  EXPECT_FALSE(inject({0x90, 60, 100}));
  EXPECT_TRUE(takeKeys().empty());
}

}  // namespace
}  // namespace cantiva::test
