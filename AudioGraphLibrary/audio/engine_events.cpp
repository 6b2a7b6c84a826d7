/*
 * Passes events reported by nodes on to the facade's slots. Playback, level and export events go
 * through the EngineCallbacks forwarders, so an export end also runs the engine's own step;
 * connection, play, stop and seek events run their slot directly.
 */
#include "audio/engine_events.h"

#include "audio/engine_callbacks.h"

namespace audio {

void EngineEvents::onPlayProgressCallback(double seconds) {
  EngineCallbacks::onPlayProgressCallback(seconds);
}

void EngineEvents::onPlayEndCallback() { EngineCallbacks::onPlayEndCallback(); }

void EngineEvents::onRMSCallback(int id, float left, float right) {
  // Id 0 still passes, while -1 never reaches the level slot.
  if (id >= 0) {
    EngineCallbacks::onRMSCallback(id, left, right);
  }
}

void EngineEvents::onExportProgressCallback(double fraction) {
  EngineCallbacks::onExportProgressCallback(fraction);
}

void EngineEvents::onExportEndCallback() { EngineCallbacks::onExportEndCallback(); }

void EngineEvents::ConnectedStateCallback(bool connected) {
  EngineCallbacks::connected_state_callback_handler_(connected);
}

void EngineEvents::PlayCallback() { EngineCallbacks::play_callback_handler_(); }

void EngineEvents::StopCallback() { EngineCallbacks::stop_callback_handler_(); }

void EngineEvents::SeekCallback(double seconds) {
  EngineCallbacks::seek_callback_handler_(seconds);
}

}  // namespace audio
