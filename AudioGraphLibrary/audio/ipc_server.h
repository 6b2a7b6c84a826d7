#pragma once

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace audio {

class VstConnection;

// The listening end of the plug-in link: a TCP listener on the loopback interface only, whose
// thread accepts each connecting plug-in and hands it to the one connection. A peer that belongs
// to another user of the machine is refused: only the user's own workstation may drive the
// transport and hear the audio. A peer becomes the link only once it has spoken the link's
// handshake (a frame header with the magic and a length within the limit), whether or not a
// plug-in is served already: until then it reaches neither the transport nor the audio. A peer
// that sends anything else, a web page or a port scan, is closed at once, and one that stays
// silent is closed after the handshake wait (handshake_wait.h); a plug-in served meanwhile
// keeps its link. Each kind of refusal is logged once for the listener's life, however often
// it comes.
class IpcServer {
 public:
  // Newcomers waiting for their handshake at once; more are closed as they come.
  static constexpr std::size_t kMaxWaitingNewcomers = 8;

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
  struct Newcomer {
    int socket;
    std::chrono::steady_clock::time_point deadline;
  };

  void run();
  void accept();
  // Hands the newcomer over once its handshake is there; false while it is still awaited.
  bool settle(const Newcomer& newcomer);
  void refuse(int socket, bool& logged, const std::string& why);
  void closeListener();

  VstConnection& connection_;
  int listener_ = -1;
  // Written to wake the listening thread when the server stops.
  int wake_[2] = {-1, -1};
  std::atomic<int> port_{-1};
  std::thread thread_;
  // The listening thread's own.
  std::vector<Newcomer> newcomers_;
  bool loggedForeignUser_ = false;
  bool loggedNoHandshake_ = false;
};

}  // namespace audio
