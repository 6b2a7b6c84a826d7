#pragma once

#include <cstdint>

namespace cantiva {

// Returns a new identity for a note, pattern or track. The process-wide counter never
// repeats a value, so an identity kept after its object died never matches a later
// object (an address could be reused). Thread-safe; the first value is 1, so 0 keeps
// meaning "no object".
int64_t NextObjectId();

}  // namespace cantiva
