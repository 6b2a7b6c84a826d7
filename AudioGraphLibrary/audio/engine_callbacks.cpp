/*
 * Defines the static slots that carry engine reports to the program, and the forwarders that run
 * them. A forwarder passes its arguments to one slot, except that resume and export end first run
 * a step of the engine object. The connection, play, stop and seek slots have no forwarder here;
 * EngineEvents runs them directly. Because the slots are static, one set serves the whole process
 * and a newly installed receiver replaces nothing but its own slot.
 */
#include "audio/engine_callbacks.h"

namespace audio {

CallbackSlot<void(double)> EngineCallbacks::mPlayProgressHandler;
CallbackSlot<void()> EngineCallbacks::mPlayEndHandler;
CallbackSlot<void()> EngineCallbacks::mResumeHandler;
CallbackSlot<void(int, float, float)> EngineCallbacks::mRMSHandler;
CallbackSlot<void(double)> EngineCallbacks::mExportProgressHandler;
CallbackSlot<void()> EngineCallbacks::mExportEndHandler;
CallbackSlot<void()> EngineCallbacks::mAudioDeviceHandler;
CallbackSlot<void()> EngineCallbacks::mMidiDeviceHandler;
CallbackSlot<void()> EngineCallbacks::mSampleRateHandler;
CallbackSlot<void(int, bool)> EngineCallbacks::midi_message_handler_;
CallbackSlot<void(int)> EngineCallbacks::midi_controller_message_handler_;
CallbackSlot<void(bool)> EngineCallbacks::connected_state_callback_handler_;
CallbackSlot<void()> EngineCallbacks::play_callback_handler_;
CallbackSlot<void()> EngineCallbacks::stop_callback_handler_;
CallbackSlot<void(double)> EngineCallbacks::seek_callback_handler_;
CallbackSlot<void()> EngineCallbacks::engine_export_end_step_;
CallbackSlot<void()> EngineCallbacks::engine_start_beat_step_;

void EngineCallbacks::onPlayProgressCallback(double seconds) { mPlayProgressHandler(seconds); }

void EngineCallbacks::onPlayEndCallback() { mPlayEndHandler(); }

void EngineCallbacks::onResumeCallback() {
  // The transport step returns before the receiver hears of the resume. While no engine has
  // installed its step, only the resume slot runs.
  engine_start_beat_step_();
  mResumeHandler();
}

void EngineCallbacks::onRMSCallback(int id, float left, float right) {
  mRMSHandler(id, left, right);
}

void EngineCallbacks::onExportProgressCallback(double fraction) {
  mExportProgressHandler(fraction);
}

void EngineCallbacks::onExportEndCallback() {
  // The engine's own export step returns before the receiver is told that the export has ended.
  engine_export_end_step_();
  mExportEndHandler();
}

void EngineCallbacks::onAudioDeviceCallback() { mAudioDeviceHandler(); }

void EngineCallbacks::onMIDIDeviceCallback() { mMidiDeviceHandler(); }

void EngineCallbacks::onSampleRateChanged() { mSampleRateHandler(); }

void EngineCallbacks::OnMIDIMessageCallback(int key, bool on) { midi_message_handler_(key, on); }

void EngineCallbacks::OnMIDIControllerMessageCallback(int code) {
  midi_controller_message_handler_(code);
}

}  // namespace audio
