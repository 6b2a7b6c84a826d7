#include "models/rendering/engine_fragment_factory.h"

#include "audio/ai/fragment.h"

namespace cantiva {

std::shared_ptr<audio::Fragment> MakeEngineFragment(const EngineFragmentAudio& audio) {
  if (!audio.encoded) return nullptr;
  return std::make_shared<audio::Fragment>(
      audio.encoded, audio.start, audio.end, audio.fade_in_start, audio.fade_in_end,
      audio.fade_out_start, audio.fade_out_end, audio.sample_rate);
}

}  // namespace cantiva
