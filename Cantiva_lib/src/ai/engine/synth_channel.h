#pragma once

#include <grpcpp/channel.h>

#include <memory>
#include <string>

namespace cantiva {

// How channels to the synthesis service are secured. Every call carries the user's refresh
// token, so plaintext is allowed only where the bytes never leave the machine.
struct SynthChannelSettings {
  // Loopback targets (127.0.0.0/8, ::1, localhost) speak plaintext, as the local synthesis
  // service does; false makes them use TLS too. Any other host always gets TLS.
  bool plaintext_on_loopback = true;
  // PEM file of the trusted root certificates; empty means the system's bundle.
  std::string root_certificates_file;
};

enum class SynthTransport { kTls, kPlaintext };

// True when every address `target` (a gRPC target such as "127.0.0.1:50051",
// "dns:///localhost:80" or "ipv6:[::1]:80") names is a loopback address.
bool IsLoopbackTarget(const std::string& target);

SynthTransport ChooseSynthTransport(const std::string& target,
                                    const SynthChannelSettings& settings);

// A channel to `target` with the credentials ChooseSynthTransport picks.
std::shared_ptr<grpc::Channel> CreateSynthChannel(const std::string& target,
                                                  const SynthChannelSettings& settings);

}  // namespace cantiva
