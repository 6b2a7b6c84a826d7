/*
 * Passes a track's reverb level straight to the audio bridge, with no undo step.
 */
#include "view/edit/audio/audio_bridge.h"
#include "view/track/scene/track_state.h"

namespace cantiva {

void TrackState::PreviewReverbLevel(int engine_track_id, int type, float db) {
  AudioBridge::instance()->ModifyReverbParams(engine_track_id, type, db);
}

}  // namespace cantiva
