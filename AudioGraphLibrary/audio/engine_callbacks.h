#pragma once

#include "audio/callback_slot.h"

namespace audio {

// The slots through which the engine reports to the rest of the program, and the forwarding
// functions the engine calls. The program's facade derives from this class, so a slot is reached
// as a static member of the facade. Each slot starts empty; a forwarder runs its slot only when
// it is set. Slots are installed and emptied on the user-interface thread and called on the
// reporting engine thread; their receivers must return quickly.
struct EngineCallbacks {
  static CallbackSlot<void(double)> mPlayProgressHandler;
  static CallbackSlot<void()> mPlayEndHandler;
  static CallbackSlot<void()> mResumeHandler;
  static CallbackSlot<void(int, float, float)> mRMSHandler;
  static CallbackSlot<void(double)> mExportProgressHandler;
  static CallbackSlot<void()> mExportEndHandler;
  static CallbackSlot<void()> mAudioDeviceHandler;
  static CallbackSlot<void()> mMidiDeviceHandler;
  static CallbackSlot<void()> mSampleRateHandler;
  static CallbackSlot<void(int, bool)> midi_message_handler_;
  static CallbackSlot<void(int)> midi_controller_message_handler_;
  static CallbackSlot<void(bool)> connected_state_callback_handler_;
  static CallbackSlot<void()> play_callback_handler_;
  static CallbackSlot<void()> stop_callback_handler_;
  static CallbackSlot<void(double)> seek_callback_handler_;

  // Steps of the engine object that two forwarders run before their slot: the end of an export
  // and the start of the transport. The engine installs them while it exists.
  static CallbackSlot<void()> engine_export_end_step_;
  static CallbackSlot<void()> engine_start_beat_step_;

  static void onPlayProgressCallback(double seconds);
  static void onPlayEndCallback();
  // Starts the transport, then runs the resume slot.
  static void onResumeCallback();
  static void onRMSCallback(int id, float left, float right);
  static void onExportProgressCallback(double fraction);
  // Ends the engine's export, then runs the export-end slot.
  static void onExportEndCallback();
  static void onAudioDeviceCallback();
  static void onMIDIDeviceCallback();
  static void onSampleRateChanged();
  static void OnMIDIMessageCallback(int key, bool on);
  static void OnMIDIControllerMessageCallback(int code);
};

}  // namespace audio
