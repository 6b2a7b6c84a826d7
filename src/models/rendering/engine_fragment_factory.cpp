#include "models/rendering/engine_fragment_factory.h"

namespace cantiva {

// The engine library does not provide its decoded fragment type yet; until it does, no
// fragment can be built and the facade refuses the empty pointer (-1).
std::shared_ptr<audio::Fragment> MakeEngineFragment(const EngineFragmentAudio& /*audio*/) {
  return nullptr;
}

}  // namespace cantiva
