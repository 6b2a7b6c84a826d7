#include "audio/ipc_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <glog/logging.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "audio/peer_owner.h"
#include "audio/vst_connection.h"

namespace audio {

namespace {
// Room for a burst of connects (a workstation rescanning its plug-ins) without SYN retries.
constexpr int kBacklog = 64;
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
  const uid_t self = geteuid();
  while (true) {
    pollfd waits[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (waits[1].revents != 0) return;
    if ((waits[0].revents & POLLIN) == 0) continue;
    const int peer = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) continue;
    const auto owner = loopbackPeerOwner(peer);
    if (!owner || *owner != self) {
      LOG(WARNING) << "Refused a link connection from "
                   << (owner ? "user " + std::to_string(*owner) : std::string("an unknown user"));
      close(peer);
      continue;
    }
    connection_.initialiseWithSocket(peer);
  }
}

void IpcServer::sendMessage(const float* samples, int count) {
  connection_.sendMessage(samples, count);
}

}  // namespace audio
