#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cantiva::test {

// A plug-in of our own for the tests: connects to the engine's link on the loopback interface and
// speaks its frames (magic, length, payload, little-endian) byte by byte, so a test sees exactly
// what goes over the wire.
class LinkClient {
 public:
  // Connects at once; `connected()` says whether it worked.
  explicit LinkClient(int port);
  ~LinkClient();
  LinkClient(const LinkClient&) = delete;
  LinkClient& operator=(const LinkClient&) = delete;

  bool connected() const { return socket_ >= 0; }
  // One frame holding `text`.
  void send(const std::string& text) const;
  // A frame that carries nothing: the least a plug-in may open the link with.
  void greet() const;
  void sendBytes(const std::vector<unsigned char>& bytes) const;
  // The next whole frame, header included; empty when none comes within a generous wait or the
  // engine closes the link.
  std::optional<std::vector<unsigned char>> readFrame() const;
  // Whether bytes are waiting to be read now.
  bool hasPendingBytes() const;
  // Whether the engine closes the link within a generous wait.
  bool waitForClose() const;
  // Whether the engine has closed the link by now, without waiting; for a test that serves
  // its event loop meanwhile. Only when no bytes are waiting.
  bool closedNow() const;

 private:
  bool readExactly(unsigned char* into, size_t size) const;
  int socket_ = -1;
};

// A frame header: the magic and the payload length, little-endian.
std::vector<unsigned char> FrameHeader(unsigned magic, unsigned length);

}  // namespace cantiva::test
