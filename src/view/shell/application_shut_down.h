#pragma once

namespace cantiva {

// What follows the event loop, before the application object goes: the message handler is
// put back, the providers are released and joined, the process-wide widgets (toast, spinner,
// monitor window) and the module managers are destroyed, then every other single instance.
void ShutDownApplication();

}  // namespace cantiva
