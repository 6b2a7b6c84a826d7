#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/link_frames.h"

namespace audio {

// The engine's end of the link to the plug-in inside a digital audio workstation: one TCP
// connection at a time, framed as the plug-in's interprocess connection frames every message
// (magic 0xf2b49e2c, payload length, payload; both 32-bit little-endian). Incoming frames are
// read on a thread of the connection's own; what they say reaches the listener on JUCE's message
// thread. A frame without the magic, or announcing more than `kMaxPayloadBytes`, closes the
// connection rather than being read. A newcomer takes over: the earlier socket is closed and the
// link stays connected, without a new notification.
//
// Sending happens on the audio thread and never waits: a frame the socket cannot take at once is
// dropped, and the rest of a frame the socket took only in part is written before the next one.
class VstConnection {
 public:
  static constexpr std::uint32_t kMagic = link_frames::kMagic;
  static constexpr std::uint32_t kMaxPayloadBytes = link_frames::kMaxPayloadBytes;
  // The most samples one frame carries; a longer block goes out as several frames.
  static constexpr int kMaxFrameSamples = 8192;

  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void connectionMade() = 0;
    virtual void connectionLost() = 0;
    virtual void messageReceived(const std::string& text) = 0;
  };

  explicit VstConnection(Listener& listener);
  ~VstConnection();
  VstConnection(const VstConnection&) = delete;
  VstConnection& operator=(const VstConnection&) = delete;

  // Serves the accepted socket from now on (the connection owns it).
  void initialiseWithSocket(int socket);
  // Closes the socket, if any, with the lost notification.
  void disconnect();
  // Audio thread: one frame holding `samples` as 32-bit little-endian floats.
  void sendMessage(const float* samples, int count);

 private:
  struct Delivery;

  void readFrames(int socket, std::uint32_t generation);
  // A web page or a scan reaching the port breaks the framing on every connection: each kind
  // is logged once for the connection object's life.
  void warnOnce(link_frames::FramesEnd end);
  // Stops serving the current socket; with `notify`, reports the loss.
  void closeCurrent(bool notify);
  void publishSocket(int socket);
  void post(void (*deliver)(Listener&, const std::string&), std::string text);
  bool sendPending(int socket);

  std::shared_ptr<Delivery> delivery_;
  std::mutex socketMutex_;
  int socket_ = -1;
  std::uint32_t generation_ = 0;
  std::thread reader_;
  std::atomic<bool> warnedNoMagic_{false};
  std::atomic<bool> warnedOverLimit_{false};

  // What the audio thread sends to: generation in the high half, socket in the low half (-1:
  // none), and the number of sends inside; a socket is closed only once no send holds it.
  std::atomic<std::int64_t> sendTarget_{-1};
  std::atomic<int> senders_{0};
  // Audio thread only.
  std::vector<unsigned char> frame_;
  size_t pendingOffset_ = 0;
  size_t pendingEnd_ = 0;
  std::int64_t pendingTarget_ = -1;
};

}  // namespace audio
