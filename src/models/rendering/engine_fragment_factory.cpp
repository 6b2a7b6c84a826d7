/*
 * Prepares encoded audio for the engine: one function builds a decoded fragment from it, the other
 * replaces the bytes with a form playable in place.
 */
#include "models/rendering/engine_fragment_factory.h"

#include "audio/ai/fragment.h"

namespace cantiva {

std::shared_ptr<audio::Fragment> MakeEngineFragment(const EngineFragmentAudio& audio) {
  if (!audio.encoded) return nullptr;
  return std::make_shared<audio::Fragment>(
      audio.encoded, audio.start, audio.end, audio.fade_in_start, audio.fade_in_end,
      audio.fade_out_start, audio.fade_out_end, audio.sample_rate);
}

void KeepAsTheEnginePlaysIt(std::string& encoded, double seconds, int sample_rate) {
  std::string playable = audio::Fragment::PlayableInPlace(encoded, seconds, sample_rate);
  // Swapping exchanges the buffers, so the audio is not copied again.
  if (!playable.empty()) encoded.swap(playable);
}

}  // namespace cantiva
