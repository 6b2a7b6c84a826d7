#include "synth_server.h"

#include <grpcpp/security/server_credentials.h>
#include <grpcpp/server_builder.h>

#include <chrono>

namespace cantiva::synth {
namespace {

constexpr char kLoopbackHost[] = "127.0.0.1";
// Calls still running when the service stops get this long to finish before they are cancelled.
constexpr std::chrono::milliseconds kShutdownGrace{200};

}  // namespace

std::unique_ptr<SynthServer> SynthServer::Start(int port, std::string* error) {
  if (port < 0 || port > 65535) {
    *error = "port " + std::to_string(port) + " is out of range";
    return nullptr;
  }
  std::unique_ptr<SynthServer> server(new SynthServer());
  server->control_ = std::make_shared<SynthServiceControl>();
  server->service_ = std::make_unique<SynthService>(server->control_);
  grpc::ServerBuilder builder;
  // A port another program holds is an error, not a port to share with it.
  builder.AddChannelArgument(GRPC_ARG_ALLOW_REUSEPORT, 0);
  builder.AddListeningPort(std::string(kLoopbackHost) + ":" + std::to_string(port),
                           grpc::InsecureServerCredentials(), &server->port_);
  builder.RegisterService(server->service_.get());
  server->server_ = builder.BuildAndStart();
  if (!server->server_ || server->port_ == 0) {
    *error = "cannot listen on " + std::string(kLoopbackHost) + ":" + std::to_string(port);
    return nullptr;
  }
  return server;
}

SynthServer::~SynthServer() { Stop(); }

std::string SynthServer::address() const {
  return std::string(kLoopbackHost) + ":" + std::to_string(port_);
}

void SynthServer::Stop() {
  if (stopped_ || !server_) return;
  stopped_ = true;
  server_->Shutdown(std::chrono::system_clock::now() + kShutdownGrace);
  server_->Wait();
}

void SynthServer::Wait() {
  if (server_) server_->Wait();
}

}  // namespace cantiva::synth
