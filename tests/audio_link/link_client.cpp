/*
 * Plays the remote end of the audio link over a loopback TCP socket, so that tests can send
 * well-formed or broken frames and watch the replies. A frame is an 8-byte header, magic then
 * payload length, followed by the payload. Reads wait with a generous timeout, while the two
 * peeking checks answer at once.
 */
#include "link_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "audio/vst_connection.h"

namespace cantiva::test {

namespace {
constexpr int kGenerousMs = 20000;
}

std::vector<unsigned char> FrameHeader(unsigned magic, unsigned length) {
  std::vector<unsigned char> header;
  // Both numbers go out lowest byte first on any host: a length of 5 becomes 05 00 00 00.
  for (unsigned value : {magic, length}) {
    for (int i = 0; i < 4; ++i) header.push_back(static_cast<unsigned char>(value >> (8 * i)));
  }
  return header;
}

LinkClient::LinkClient(int port) {
  socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(socket_);
    socket_ = -1;
  }
}

LinkClient::~LinkClient() {
  if (socket_ >= 0) close(socket_);
}

void LinkClient::sendBytes(const std::vector<unsigned char>& bytes) const {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // `send` may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into
    // an error return instead of a SIGPIPE that would end the test program.
    const ssize_t n = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

void LinkClient::send(const std::string& text) const {
  std::vector<unsigned char> frame =
      FrameHeader(audio::VstConnection::kMagic, static_cast<unsigned>(text.size()));
  frame.insert(frame.end(), text.begin(), text.end());
  sendBytes(frame);
}

void LinkClient::greet() const { sendBytes(FrameHeader(audio::VstConnection::kMagic, 0)); }

bool LinkClient::readExactly(unsigned char* into, size_t size) const {
  while (size > 0) {
    pollfd wait{socket_, POLLIN, 0};
    // The timeout applies to each wait for more bytes, not to the whole read.
    if (poll(&wait, 1, kGenerousMs) <= 0) return false;
    const ssize_t n = recv(socket_, into, size, 0);
    if (n <= 0) return false;
    into += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::optional<std::vector<unsigned char>> LinkClient::readFrame() const {
  std::vector<unsigned char> frame(8);
  if (!readExactly(frame.data(), 8)) return std::nullopt;
  const unsigned length = frame[4] | (frame[5] << 8) | (frame[6] << 16) | (frame[7] << 24);
  // The header stays in front, so the payload of the returned frame starts at index 8.
  frame.resize(8 + length);
  if (!readExactly(frame.data() + 8, length)) return std::nullopt;
  return frame;
}

bool LinkClient::hasPendingBytes() const {
  unsigned char byte;
  return recv(socket_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

bool LinkClient::closedNow() const {
  unsigned char byte;
  // 0 means the peer has closed and nothing is left to read; an open but quiet connection gives
  // -1.
  return recv(socket_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

bool LinkClient::waitForClose() const {
  unsigned char byte;
  pollfd wait{socket_, POLLIN, 0};
  while (poll(&wait, 1, kGenerousMs) > 0) {
    // Bytes still arriving are dropped until the stream ends, and a connection reset counts as
    // closed too.
    const ssize_t n = recv(socket_, &byte, 1, 0);
    if (n <= 0) return true;
  }
  return false;
}

}  // namespace cantiva::test
