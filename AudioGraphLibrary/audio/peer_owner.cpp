#include "audio/peer_owner.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace audio {

namespace {

// An address as the table prints it: the 32-bit address as stored, then the port, in hex.
std::string tableAddress(const sockaddr_in& address) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X:%04X", static_cast<unsigned>(address.sin_addr.s_addr),
                static_cast<unsigned>(ntohs(address.sin_port)));
  return std::string(text);
}

std::optional<sockaddr_in> endOf(int socket, bool peer) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  auto* raw = reinterpret_cast<sockaddr*>(&address);
  const int result = peer ? getpeername(socket, raw, &length) : getsockname(socket, raw, &length);
  if (result != 0 || address.sin_family != AF_INET) return std::nullopt;
  return address;
}

}  // namespace

std::optional<uid_t> loopbackPeerOwner(int connectedSocket, const std::string& socketTable) {
  const auto peer = endOf(connectedSocket, true);
  const auto ours = endOf(connectedSocket, false);
  if (!peer || !ours) return std::nullopt;
  const std::string peerText = tableAddress(*peer);
  const std::string ourText = tableAddress(*ours);
  std::ifstream table(socketTable);
  std::string line;
  std::getline(table, line);  // column titles
  while (std::getline(table, line)) {
    // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits;
    long long uid = -1;
    if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid)) {
      continue;
    }
    if (local == peerText && remote == ourText && uid >= 0) return static_cast<uid_t>(uid);
  }
  return std::nullopt;
}

}  // namespace audio
