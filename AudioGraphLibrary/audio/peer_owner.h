#pragma once

#include <sys/types.h>

#include <optional>

namespace audio {

// The user that owns the other end of an accepted loopback TCP connection. The kernel is asked
// for that one socket (the socket-diagnostics interface, looked up by its four-tuple), so the
// cost does not grow with the number of sockets on the machine. Empty when the socket is not
// IPv4 or the kernel knows no such socket.
std::optional<uid_t> loopbackPeerOwner(int connectedSocket);

}  // namespace audio
