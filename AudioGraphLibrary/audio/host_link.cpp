/*
 * Connects the engine with a workstation plug-in: text commands come in and become transport
 * events, and the first channel of played blocks goes out. The connection callbacks and
 * messageReceived set atomic flags that beforeLimiting reads for each block. A new connection
 * raises is_connecting_, and the next block answers it with a seek and a play, or with a stop,
 * depending on vst_start_.
 */
#include "audio/host_link.h"

#include <glog/logging.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "audio/engine_events.h"
#include "audio/host_command.h"
#include "audio/realtime_log.h"

namespace audio {

namespace {
constexpr int kHighestPort = 65535;
}

// An unset or empty variable gives the default port silently. The whole text must be a number from
// 0 to 65535: "8080x" stops parsing early and "70000" is too high, so both log a warning and give
// the default.
int HostLink::configuredPort() {
  const char* text = std::getenv(kPortEnvironmentVariable);
  if (text == nullptr || *text == '\0') return kDefaultPort;
  int port = -1;
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, port);
  if (error != std::errc() || stop != end || port < 0 || port > kHighestPort) {
    LOG(WARNING) << kPortEnvironmentVariable << " is not a port: " << text;
    return kDefaultPort;
  }
  return port;
}

HostLink::HostLink(int port) : bridgeConnection(*this), bridgeServer(bridgeConnection) {
  if (!bridgeServer.beginWaitingForSocket(port)) {
    LOG(INFO) << "Plug-in link off, port " << port << " is not available";
  }
}

// Stopped before any member is destroyed, since the server uses bridgeConnection, which was given
// this object.
HostLink::~HostLink() { bridgeServer.stop(); }

void HostLink::beforeLimiting(const juce::AudioBuffer<float>& buffer, bool playing,
                              double seconds) {
  if (!server_cantiva_connected_.load()) return;
  if (is_connecting_.load()) {
    if (vst_start_.load()) {
      EngineEvents::SeekCallback(seconds);
      AUDIO_RT_LOG(INFO) << "PlayCallback";
      EngineEvents::PlayCallback();
    } else {
      AUDIO_RT_LOG(INFO) << "StopCallback";
      EngineEvents::StopCallback();
    }
    // Later blocks skip this exchange until another connection is made.
    is_connecting_.store(false);
  }
  if (playing && buffer.getNumChannels() > 0) {
    bridgeServer.sendMessage(buffer.getReadPointer(0), buffer.getNumSamples());
  }
}

bool HostLink::silencesLocalOutput() const {
  // vst_start_ keeps its value when the connection is lost, so the connected flag must be tested
  // too, or local output would stay silent.
  return server_cantiva_connected_.load() && vst_start_.load();
}

void HostLink::connectionMade() {
  server_cantiva_connected_.store(true);
  is_connecting_.store(true);
  EngineEvents::ConnectedStateCallback(true);
}

void HostLink::connectionLost() {
  server_cantiva_connected_.store(false);
  EngineEvents::ConnectedStateCallback(false);
}

void HostLink::messageReceived(const std::string& text) {
  const HostCommand command = parseHostCommand(text);
  // A frame may be up to a mebibyte of anything: its kind and size say enough.
  LOG(INFO) << "messageReceived, " << hostCommandName(command.kind) << ", " << text.size()
            << " bytes";
  switch (command.kind) {
    case HostCommand::Kind::kStart:
      vst_start_.store(true);
      LOG(INFO) << "PlayCallback";
      EngineEvents::PlayCallback();
      break;
    case HostCommand::Kind::kStop:
      vst_start_.store(false);
      LOG(INFO) << "StopCallback";
      EngineEvents::StopCallback();
      break;
    case HostCommand::Kind::kSeek:
      // A seek leaves vst_start_ as it was, so it neither starts nor stops the muting of local
      // output.
      EngineEvents::SeekCallback(command.seconds);
      break;
    case HostCommand::Kind::kNone:
      break;
  }
}

}  // namespace audio
