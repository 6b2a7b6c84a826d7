#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace audio {

// The user that owns the other end of an accepted loopback TCP connection, found in the kernel's
// table of IPv4 sockets (`/proc/net/tcp` by default): the entry whose local end is the peer's
// address and whose remote end is ours. Empty when the socket is not IPv4 or the entry is gone.
std::optional<uid_t> loopbackPeerOwner(int connectedSocket,
                                       const std::string& socketTable = "/proc/net/tcp");

}  // namespace audio
