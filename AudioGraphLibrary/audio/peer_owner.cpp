/*
 * Finds which user owns the far end of a local TCP connection. It reads both addresses of the
 * connected socket, swaps their roles to describe the peer's socket, and sends that description to
 * the kernel over a netlink socket. One request gets one reply, and a failure at any step gives an
 * empty result, which a caller must treat as owner unknown.
 */
#include "audio/peer_owner.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace audio {

namespace {

std::optional<sockaddr_in> endOf(int socket, bool peer) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  auto* raw = reinterpret_cast<sockaddr*>(&address);
  const int result = peer ? getpeername(socket, raw, &length) : getsockname(socket, raw, &length);
  // The family is checked because the query below is built for IPv4 only.
  if (result != 0 || address.sin_family != AF_INET) return std::nullopt;
  return address;
}

// Closes the diagnostics socket on every way out.
class DiagnosticsSocket {
 public:
  DiagnosticsSocket() : fd_(socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG)) {}
  ~DiagnosticsSocket() {
    if (fd_ >= 0) close(fd_);
  }
  DiagnosticsSocket(const DiagnosticsSocket&) = delete;
  DiagnosticsSocket& operator=(const DiagnosticsSocket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<uid_t> loopbackPeerOwner(int connectedSocket) {
  const auto peer = endOf(connectedSocket, true);
  const auto ours = endOf(connectedSocket, false);
  if (!peer || !ours) return std::nullopt;
  const DiagnosticsSocket diagnostics;
  if (diagnostics.fd() < 0) return std::nullopt;

  // The peer's own socket: its source is the peer's address, its destination ours.
  struct {
    nlmsghdr header;
    inet_diag_req_v2 request;
  } query{};
  query.header.nlmsg_len = sizeof query;
  query.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  query.header.nlmsg_flags = NLM_F_REQUEST;
  query.request.sdiag_family = AF_INET;
  query.request.sdiag_protocol = IPPROTO_TCP;
  // All bits set, so the socket matches in any TCP state.
  query.request.idiag_states = ~0u;
  // If the client's port is 50000 and ours 8080, the source is 50000 and the destination 8080.
  // Ports and addresses are copied unconverted, since both structures use network byte order.
  query.request.id.idiag_sport = peer->sin_port;
  query.request.id.idiag_dport = ours->sin_port;
  query.request.id.idiag_src[0] = peer->sin_addr.s_addr;
  query.request.id.idiag_dst[0] = ours->sin_addr.s_addr;
  // The no-cookie value makes the kernel match by addresses and ports alone.
  query.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  query.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  sockaddr_nl kernel{};
  // The port id left at zero addresses the kernel itself.
  kernel.nl_family = AF_NETLINK;
  if (sendto(diagnostics.fd(), &query, sizeof query, 0, reinterpret_cast<sockaddr*>(&kernel),
             sizeof kernel) != static_cast<ssize_t>(sizeof query)) {
    return std::nullopt;
  }

  alignas(nlmsghdr) char reply[8192];
  const ssize_t received = recv(diagnostics.fd(), reply, sizeof reply, 0);
  if (received < static_cast<ssize_t>(sizeof(nlmsghdr))) return std::nullopt;
  int left = static_cast<int>(received);
  for (auto* header = reinterpret_cast<nlmsghdr*>(reply); NLMSG_OK(header, left);
       header = NLMSG_NEXT(header, left)) {
    // An error reply, such as for a socket the kernel cannot find, has another message type and
    // ends here.
    if (header->nlmsg_type != SOCK_DIAG_BY_FAMILY ||
        header->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg))) {
      return std::nullopt;
    }
    inet_diag_msg socketInfo;
    std::memcpy(&socketInfo, NLMSG_DATA(header), sizeof socketInfo);
    // The first message settles the answer, so the loop body runs at most once.
    return static_cast<uid_t>(socketInfo.idiag_uid);
  }
  return std::nullopt;
}

}  // namespace audio
