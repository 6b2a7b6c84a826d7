#pragma once

#include <atomic>
#include <thread>

namespace audio {

class VstConnection;

// The listening end of the plug-in link: a TCP listener on the loopback interface only, whose
// thread accepts each connecting plug-in and hands it to the one connection. A peer that belongs
// to another user of the machine is refused with a log line: only the user's own workstation
// may drive the transport and hear the audio.
class IpcServer {
 public:
  explicit IpcServer(VstConnection& connection);
  ~IpcServer();
  IpcServer(const IpcServer&) = delete;
  IpcServer& operator=(const IpcServer&) = delete;

  // Listens on 127.0.0.1 at `port` (0: any free port); false when the listener cannot be made.
  bool beginWaitingForSocket(int port);
  void stop();
  // The port listened on, -1 when not listening.
  int getBoundPort() const { return port_.load(); }
  // Audio thread: sends a block to the plug-in.
  void sendMessage(const float* samples, int count);

 private:
  void run();
  void closeListener();

  VstConnection& connection_;
  int listener_ = -1;
  // Written to wake the listening thread when the server stops.
  int wake_[2] = {-1, -1};
  std::atomic<int> port_{-1};
  std::thread thread_;
};

}  // namespace audio
