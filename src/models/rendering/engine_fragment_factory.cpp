#include "models/rendering/engine_fragment_factory.h"

#include <cstdint>

#include "audio/ai/fragment.h"

namespace cantiva {

std::shared_ptr<audio::Fragment> MakeEngineFragment(const EngineFragmentAudio& audio) {
  if (audio.encoded == nullptr) return nullptr;
  return std::make_shared<audio::Fragment>(
      reinterpret_cast<const std::uint8_t*>(audio.encoded->data()), audio.encoded->size(),
      audio.start, audio.end, audio.fade_in_start, audio.fade_in_end, audio.fade_out_start,
      audio.fade_out_end, audio.sample_rate);
}

}  // namespace cantiva
