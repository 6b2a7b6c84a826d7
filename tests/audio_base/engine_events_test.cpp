/*
 * Fires engine events by hand and checks that they reach the functions installed in the static
 * slots, in order and with their arguments. The slots outlive a test and the handlers capture
 * local variables by reference, so a test that installs one empties it before returning. Export
 * end and resume also run a step of the engine's own ahead of the slot.
 */
#include "audio/engine_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/engine_callbacks.h"

namespace {

using audio::EngineCallbacks;
using audio::EngineEvents;

// Zero is a valid id, so the check has to be for an id below zero, not for one that is not
// positive.
TEST(EngineEvents, LevelsWithANegativeIdAreDropped) {
  std::vector<int> ids;
  EngineCallbacks::mRMSHandler = [&](int id, float, float) { ids.push_back(id); };
  EngineEvents::onRMSCallback(-1, 0.5f, 0.5f);
  EngineEvents::onRMSCallback(0, 0.5f, 0.5f);
  EngineEvents::onRMSCallback(7, 0.25f, 0.5f);
  EngineCallbacks::mRMSHandler = nullptr;
  EXPECT_EQ(ids, (std::vector<int>{0, 7}));
}

TEST(EngineEvents, EveryEventReachesItsSlot) {
  // The handlers append to one list, so a wrong argument, a missing call or one that reaches
  // another slot shows up in the single comparison at the end.
  std::vector<std::string> calls;
  EngineCallbacks::mExportProgressHandler = [&](double f) {
    calls.push_back("export " + std::to_string(f));
  };
  EngineCallbacks::connected_state_callback_handler_ = [&](bool c) {
    calls.push_back(c ? "on" : "off");
  };
  EngineCallbacks::play_callback_handler_ = [&] { calls.push_back("play"); };
  EngineCallbacks::stop_callback_handler_ = [&] { calls.push_back("stop"); };
  EngineCallbacks::seek_callback_handler_ = [&](double s) {
    calls.push_back("seek " + std::to_string(s));
  };
  EngineCallbacks::midi_message_handler_ = [&](int key, bool on) {
    calls.push_back("key " + std::to_string(key) + (on ? " on" : " off"));
  };
  EngineCallbacks::midi_controller_message_handler_ = [&](int code) {
    calls.push_back("mmc " + std::to_string(code));
  };
  EngineCallbacks::mSampleRateHandler = [&] { calls.push_back("rate"); };
  EngineCallbacks::mAudioDeviceHandler = [&] { calls.push_back("devices"); };

  EngineEvents::onExportProgressCallback(0.5);
  EngineEvents::ConnectedStateCallback(true);
  EngineEvents::PlayCallback();
  EngineEvents::StopCallback();
  EngineEvents::SeekCallback(2.0);
  EngineCallbacks::OnMIDIMessageCallback(60, false);
  EngineCallbacks::OnMIDIControllerMessageCallback(1);
  EngineCallbacks::onSampleRateChanged();
  EngineCallbacks::onAudioDeviceCallback();

  // These slots share the signature void(), so one list of pointers can hold them; the others take
  // arguments and are cleared one by one.
  for (auto* slot :
       {&EngineCallbacks::play_callback_handler_, &EngineCallbacks::stop_callback_handler_,
        &EngineCallbacks::mSampleRateHandler, &EngineCallbacks::mAudioDeviceHandler}) {
    *slot = nullptr;
  }
  EngineCallbacks::mExportProgressHandler = nullptr;
  EngineCallbacks::connected_state_callback_handler_ = nullptr;
  EngineCallbacks::seek_callback_handler_ = nullptr;
  EngineCallbacks::midi_message_handler_ = nullptr;
  EngineCallbacks::midi_controller_message_handler_ = nullptr;
  // std::to_string prints a double with six decimals, hence 0.500000 and 2.000000.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"export 0.500000", "on", "play", "stop", "seek 2.000000",
                                      "key 60 off", "mmc 1", "rate", "devices"}));
}

TEST(EngineEvents, ExportEndRunsTheEngineStepBeforeTheSlotAndWithoutOne) {
  std::vector<std::string> calls;
  EngineCallbacks::engine_export_end_step_ = [&] { calls.push_back("engine"); };
  // No slot is installed for the first call, which must still run the engine step. The second call
  // adds the slot after it, which gives engine, engine, slot.
  EngineEvents::onExportEndCallback();
  EngineCallbacks::mExportEndHandler = [&] { calls.push_back("slot"); };
  EngineEvents::onExportEndCallback();
  EngineCallbacks::mExportEndHandler = nullptr;
  EngineCallbacks::engine_export_end_step_ = nullptr;
  EXPECT_EQ(calls, (std::vector<std::string>{"engine", "engine", "slot"}));
}

TEST(EngineEvents, ResumeStartsTheTransportFirst) {
  std::vector<std::string> calls;
  EngineCallbacks::engine_start_beat_step_ = [&] { calls.push_back("beat"); };
  EngineCallbacks::mResumeHandler = [&] { calls.push_back("slot"); };
  // Swapping the two would let the slot's function run before the transport has been started.
  EngineCallbacks::onResumeCallback();
  EngineCallbacks::mResumeHandler = nullptr;
  EngineCallbacks::engine_start_beat_step_ = nullptr;
  EXPECT_EQ(calls, (std::vector<std::string>{"beat", "slot"}));
}

// Counts on the slots having been emptied by whoever filled them; an event that meets an empty one
// must simply return.
TEST(EngineEvents, EmptySlotsDropEveryEvent) {
  EngineEvents::onPlayProgressCallback(1.0);
  EngineEvents::onPlayEndCallback();
  EngineEvents::onRMSCallback(0, 1.0f, 1.0f);
  EngineEvents::onExportEndCallback();
  EngineCallbacks::onResumeCallback();
  EngineCallbacks::onMIDIDeviceCallback();
  EXPECT_FALSE(EngineCallbacks::mPlayProgressHandler);
}

}  // namespace
