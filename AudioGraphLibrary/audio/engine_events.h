#pragma once

namespace audio {

// The event functions that nodes call to report what happens on the engine's threads. The engine
// object derives from this class, so nodes may name them through it; each forwards to the
// facade's forwarder of the same event (EngineCallbacks).
struct EngineEvents {
  static void onPlayProgressCallback(double seconds);
  static void onPlayEndCallback();
  // A negative id is dropped.
  static void onRMSCallback(int id, float left, float right);
  static void onExportProgressCallback(double fraction);
  static void onExportEndCallback();
  static void ConnectedStateCallback(bool connected);
  static void PlayCallback();
  static void StopCallback();
  static void SeekCallback(double seconds);
};

}  // namespace audio
