// The engine's callbacks of the transport. Each runs on the engine thread that reports and
// returns at once: it changes atomic fields, emits a signal whose receivers are reached by queued
// connections, or hands its value to the user-interface thread (the audio device thread's
// reports through the pump, which neither locks nor allocates).
#include <QPointer>

#include "audio/context_bridge.h"
#include "models/util/model_log.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/audio/engine_report_pump.h"

namespace cantiva {

void AudioControl::InstallEngineCallbacks() {
  ContextBridge::mPlayProgressHandler = [this](double position) {
    reports_->PostPosition(position);
  };
  ContextBridge::mRMSHandler = [this](int track_id, float left, float right) {
    if (rms_.load()) reports_->PostLevel(track_id, left, right);
  };
  ContextBridge::mExportProgressHandler = [this](double fraction) {
    emit ExportAudioProgress(fraction);
  };
  ContextBridge::mExportEndHandler = [this] { emit ExportAudioEnd(); };
  ContextBridge::midi_message_handler_ = [this](int key, bool on) { emit MidiInput(key, on); };
  ContextBridge::mMidiDeviceHandler = [this] {
    QMetaObject::invokeMethod(
        this, [this] { OpenDeviceDialog(); }, Qt::QueuedConnection);
  };
  ContextBridge::mAudioDeviceHandler = [this] { emit AudioDeviceChanged(); };
  ContextBridge::midi_controller_message_handler_ = [this](int code) { emit MidiControl(code); };
  ContextBridge::connected_state_callback_handler_ = [this](bool connected) {
    MODEL_LOG(INFO, LOG_CAT_APP) << "连接状态 " << connected;
    vst_connected_.store(connected);
    emit VSTStatusChanged(false);
  };
  ContextBridge::play_callback_handler_ = [this] {
    MODEL_LOG(INFO, LOG_CAT_APP) << "调用播放接口";
    vst_playing_.store(true);
    emit VSTStatusChanged(true);
  };
  ContextBridge::stop_callback_handler_ = [this] {
    MODEL_LOG(INFO, LOG_CAT_APP) << "调用停止接口";
    vst_playing_.store(false);
    emit VSTStatusChanged(true);
  };
  ContextBridge::seek_callback_handler_ = [this](double position) {
    MODEL_LOG(INFO, LOG_CAT_APP) << "定位到 " << position << " 秒";
    QMetaObject::invokeMethod(
        this, [position] { AudioControl::instance()->Seek(position, true); }, Qt::QueuedConnection);
  };
}

void AudioControl::EmptyEngineCallbacks(bool with_plugin_link) {
  ContextBridge::mPlayProgressHandler = nullptr;
  ContextBridge::mRMSHandler = nullptr;
  ContextBridge::mExportEndHandler = nullptr;
  ContextBridge::mExportProgressHandler = nullptr;
  ContextBridge::mAudioDeviceHandler = nullptr;
  ContextBridge::mMidiDeviceHandler = nullptr;
  ContextBridge::midi_message_handler_ = nullptr;
  ContextBridge::midi_controller_message_handler_ = nullptr;
  if (!with_plugin_link) return;
  ContextBridge::connected_state_callback_handler_ = nullptr;
  ContextBridge::play_callback_handler_ = nullptr;
  ContextBridge::stop_callback_handler_ = nullptr;
  ContextBridge::seek_callback_handler_ = nullptr;
}

void AudioControl::Release() {
  DLOG(INFO) << MODEL_LOG_PREFIX(LOG_CAT_APP) << "release audio control";
  // The plug-in link's handlers stay until the engine is destroyed right afterwards.
  EmptyEngineCallbacks(false);
}

void AudioControl::OpenDeviceDialog() {
  if (device_dialog_open_) return;
  emit ForcePause();
  if (!device_dialog_opener_) return;
  device_dialog_open_ = true;
  // The dialog may outlive the transport.
  device_dialog_opener_([control = QPointer<AudioControl>(this)] {
    if (control) control->device_dialog_open_ = false;
  });
}

}  // namespace cantiva
