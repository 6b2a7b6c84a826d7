#pragma once

namespace cantiva {

// Stores that the audio engine's peak limiter is on; the engine reads it when it is created,
// so it takes effect at the next start of the program.
void SwitchOnPeakLimiterForNextStart();

}  // namespace cantiva
