/*
 * Accepts loopback connections on a thread of its own and passes a socket on only after its first
 * eight bytes have been checked. beginWaitingForSocket makes the listener and a wake pipe, then
 * starts the thread; run polls both together with the sockets still waiting. accept checks who
 * owns a peer and gives it a deadline; settle then hands its socket to the connection or refuses
 * it. stop wakes and joins the thread before it closes the descriptors that the thread polls.
 */
#include "audio/ipc_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <glog/logging.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "audio/handshake_wait.h"
#include "audio/link_frames.h"
#include "audio/peer_owner.h"
#include "audio/vst_connection.h"

namespace audio {

namespace {
// Room for a burst of connects (a workstation rescanning its plug-ins) without SYN retries.
constexpr int kBacklog = 64;
constexpr std::uint32_t kMagic = link_frames::kMagic;
constexpr char kNoHandshake[] =
    "Closed a link connection that did not open with the link's handshake";
}  // namespace

IpcServer::IpcServer(VstConnection& connection) : connection_(connection) {}

IpcServer::~IpcServer() { stop(); }

bool IpcServer::beginWaitingForSocket(int port) {
  stop();
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) return false;
  const int reuse = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // getsockname writes the bound address back, which is how port 0 turns into the port the system
  // chose.
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, kBacklog) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      pipe2(wake_, O_CLOEXEC) != 0) {
    closeListener();
    return false;
  }
  port_.store(ntohs(address.sin_port));
  thread_ = std::thread(&IpcServer::run, this);
  return true;
}

void IpcServer::stop() {
  if (thread_.joinable()) {
    const char stopByte = 0;
    // An interrupted write is tried again: without the byte the thread could sit in a poll that
    // has no timeout, and the join would not return.
    while (write(wake_[1], &stopByte, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  closeListener();
}

void IpcServer::closeListener() {
  for (int* fd : {&listener_, &wake_[0], &wake_[1]}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  port_.store(-1);
}

void IpcServer::run() {
  while (true) {
    // The order matters below: the listener is entry 0, the pipe entry 1 and newcomer i entry i +
    // 2.
    std::vector<pollfd> waits = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    auto soonest = std::chrono::steady_clock::time_point::max();
    for (const Newcomer& newcomer : newcomers_) {
      waits.push_back({newcomer.socket, POLLIN, 0});
      soonest = std::min(soonest, newcomer.deadline);
    }
    int timeoutMs = -1;
    if (!newcomers_.empty()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          soonest - std::chrono::steady_clock::now());
      // The cast drops fractions, so the extra millisecond keeps poll from waking just before the
      // deadline: 2.7 ms left becomes a wait of 3.
      timeoutMs = static_cast<int>(std::max<std::int64_t>(0, left.count()) + 1);
    }
    if (poll(waits.data(), waits.size(), timeoutMs) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (waits[1].revents != 0) break;
    const auto now = std::chrono::steady_clock::now();
    std::vector<Newcomer> waiting;
    for (std::size_t i = 0; i < newcomers_.size(); ++i) {
      const Newcomer& newcomer = newcomers_[i];
      // A settled socket has been handed over or closed, so it leaves the list without being
      // closed here.
      if (waits[i + 2].revents != 0 && settle(newcomer)) continue;
      if (waits[i + 2].revents == 0 && now >= newcomer.deadline) {
        refuse(newcomer.socket, loggedNoHandshake_, kNoHandshake);
        continue;
      }
      waiting.push_back(newcomer);
    }
    newcomers_ = std::move(waiting);
    // Accepting comes last because it appends to newcomers_, which until here must match the
    // polled entries.
    if ((waits[0].revents & POLLIN) != 0) accept();
  }
  // Sockets still on the list were not handed over, so this thread closes them.
  for (const Newcomer& newcomer : newcomers_) close(newcomer.socket);
  newcomers_.clear();
}

void IpcServer::accept() {
  const int peer = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (peer < 0) return;
  const auto owner = loopbackPeerOwner(peer);
  // A peer whose owner cannot be found is refused like one of another user.
  if (!owner || *owner != geteuid()) {
    refuse(peer, loggedForeignUser_,
           "Refused a link connection from " +
               (owner ? "user " + std::to_string(*owner) : std::string("an unknown user")));
    return;
  }
  if (newcomers_.size() >= kMaxWaitingNewcomers) {
    refuse(peer, loggedNoHandshake_, kNoHandshake);
    return;
  }
  // Readable only once a whole frame header is there (or the peer is gone), so a peer that
  // trickles bytes does not spin this thread.
  const int headerBytes = static_cast<int>(link_frames::kHeaderBytes);
  setsockopt(peer, SOL_SOCKET, SO_RCVLOWAT, &headerBytes, sizeof headerBytes);
  newcomers_.push_back({peer, std::chrono::steady_clock::now() + handshakeWait()});
}

bool IpcServer::settle(const Newcomer& newcomer) {
  unsigned char header[link_frames::kHeaderBytes];
  // Peeking leaves the bytes in the socket, and not waiting keeps one slow peer from holding up
  // the others.
  const ssize_t got = recv(newcomer.socket, header, sizeof header, MSG_PEEK | MSG_DONTWAIT);
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return false;
  // A peer that has closed gives 0 bytes and fails the size test. A length of 1048576 still
  // passes, 1048577 does not.
  if (got != static_cast<ssize_t>(sizeof header) || link_frames::get32(header) != kMagic ||
      link_frames::get32(header + 4) > link_frames::kMaxPayloadBytes) {
    refuse(newcomer.socket, loggedNoHandshake_, kNoHandshake);
    return true;
  }
  // The mark set in accept stays with the socket; left at eight bytes, a shorter remainder of a
  // frame would not make it readable.
  const int oneByte = 1;
  setsockopt(newcomer.socket, SOL_SOCKET, SO_RCVLOWAT, &oneByte, sizeof oneByte);
  // The header stays in the socket: the connection reads the frame whole.
  connection_.initialiseWithSocket(newcomer.socket);
  return true;
}

// The caller's flag picks the kind of refusal. A full waiting list shares its flag with a failed
// handshake, so the two together log one line.
void IpcServer::refuse(int socket, bool& logged, const std::string& why) {
  close(socket);
  if (logged) return;
  logged = true;
  LOG(WARNING) << why << " (further ones are not logged)";
}

void IpcServer::sendMessage(const float* samples, int count) {
  connection_.sendMessage(samples, count);
}

}  // namespace audio
