#pragma once

namespace cantiva {

// The application's orderly shut-down, for the shell to call once its event loop has ended
// and before the application object goes: the hub releases its providers and waits for their
// threads, the global pool's tasks finish, and then every single instance is destroyed, the
// newest first. Nothing of it is left to static destructors.
void ShutDownServices();

}  // namespace cantiva
