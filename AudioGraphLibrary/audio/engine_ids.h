#pragma once

#include <cstdint>

namespace audio {

// Identities of engine objects (patterns, clips, fragments): taken from one process-wide counter
// that never repeats, so an id never addresses a later object the way a reused address would.
std::int64_t NextEngineObjectId();

}  // namespace audio
