#pragma once

#include <memory>

#include "models/rendering/rendering_engine.h"

namespace audio {
class Fragment;
}

namespace cantiva {

// The engine's decoded fragment for the audio (decoded here, on the calling thread); empty
// without audio bytes.
std::shared_ptr<audio::Fragment> MakeEngineFragment(const EngineFragmentAudio& audio);

}  // namespace cantiva
