#pragma once

#include <atomic>
#include <string>

#include "audio/ipc_server.h"
#include "audio/peak_limiter_node.h"
#include "audio/vst_connection.h"

namespace audio {

// The engine's side of the link to the plug-in inside a digital audio workstation, hooked into
// the master node. The plug-in's commands START, STOP and SEEK drive the engine's transport
// callbacks; while a plug-in is connected and the transport plays, every block's left channel
// (after the master volume, before the limiter) goes to it; while its workstation plays, the
// local output is silent. After each new connection the first block brings the transport in line
// with the workstation's last known state.
//
// Threads: the connection's callbacks run on JUCE's message thread, the hook on the audio thread;
// the three flags between them are atomic.
class HostLink : public HostLinkHook, private VstConnection::Listener {
 public:
  static constexpr int kDefaultPort = 52714;
  // Overrides the port (0: any free port), so that parallel test processes never collide.
  static constexpr const char* kPortEnvironmentVariable = "CANTIVA_HOST_LINK_PORT";
  // The port from the environment, or the default.
  static int configuredPort();

  // Starts listening; when the port is taken the link stays off for the engine's life.
  explicit HostLink(int port);
  ~HostLink() override;

  // The port listened on, -1 when the link is off.
  int port() const { return bridgeServer.getBoundPort(); }

  void beforeLimiting(const juce::AudioBuffer<float>& buffer, bool playing,
                      double seconds) override;
  bool silencesLocalOutput() const override;

 private:
  void connectionMade() override;
  void connectionLost() override;
  void messageReceived(const std::string& text) override;

  std::atomic<bool> server_cantiva_connected_{false};
  std::atomic<bool> is_connecting_{false};
  std::atomic<bool> vst_start_{false};
  // The connection outlives the server that hands it sockets.
  VstConnection bridgeConnection;
  IpcServer bridgeServer;
};

}  // namespace audio
