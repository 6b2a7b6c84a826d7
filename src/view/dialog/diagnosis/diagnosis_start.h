#pragma once

namespace cantiva {

// Starts the render diagnosis behind the network diagnosis dialog and returns at once: the
// synthesis stages are pointed back at the default endpoint with the rendering cache
// cleared. The one place the dialog reaches the diagnosis centre.
void StartRenderDiagnosis();

}  // namespace cantiva
