#pragma once

namespace cantiva {

// After a pitch edit made with the pointer (a pen or eraser stroke, a fixed-brush refill): the
// fragments it touched are sung again at once, played while the transport plays, fetched as
// parameters otherwise.
void RequestSynthesisAfterPitchEdit();

}  // namespace cantiva
