#pragma once

#include <memory>
#include <string>

#include "models/rendering/rendering_engine.h"

namespace audio {
class Fragment;
}

namespace cantiva {

// The engine's decoded fragment for the audio (decoded here, on the calling thread); empty
// without audio bytes.
std::shared_ptr<audio::Fragment> MakeEngineFragment(const EngineFragmentAudio& audio);

// Turns `encoded`, the service's audio of a fragment `seconds` long, into the form the engine
// plays in place at `sample_rate`, when that form holds the very samples the engine would
// decode from it (see audio::Fragment::PlayableInPlace); otherwise leaves it as it is. The
// pipeline and its cache then hold the only copy of the sung audio, which the engine shares.
void KeepAsTheEnginePlaysIt(std::string& encoded, double seconds, int sample_rate);

}  // namespace cantiva
