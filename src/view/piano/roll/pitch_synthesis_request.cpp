/*
 * Asks the shared audio control whether it is playing and picks the matching request.
 */
#include "view/piano/roll/pitch_synthesis_request.h"

#include "view/edit/audio/audio_control.h"

namespace cantiva {

void RequestSynthesisAfterPitchEdit() {
  AudioControl* audio = AudioControl::instance();
  if (audio->is_playing()) {
    audio->TryPlay();
  } else {
    audio->TryGetParams(false);
  }
}

}  // namespace cantiva
