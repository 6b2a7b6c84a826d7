#pragma once

#include <grpcpp/server.h>

#include <memory>
#include <string>

#include "synth_service.h"
#include "synth_service_control.h"

namespace cantiva::synth {

// The local synthesis service listening on 127.0.0.1 only.
class SynthServer {
 public:
  // Listens on `port` (0: a free port the system picks); null with `error` set when it cannot.
  static std::unique_ptr<SynthServer> Start(int port, std::string* error);
  ~SynthServer();

  SynthServer(const SynthServer&) = delete;
  SynthServer& operator=(const SynthServer&) = delete;

  int port() const { return port_; }
  // "127.0.0.1:<port>", the target a client dials.
  std::string address() const;
  SynthServiceControl& control() { return *control_; }

  // Ends the calls still running (they see CANCELLED) and stops listening. Idempotent.
  void Stop();
  // Blocks until Stop() has run.
  void Wait();

 private:
  SynthServer() = default;

  std::shared_ptr<SynthServiceControl> control_;
  std::unique_ptr<SynthService> service_;
  std::unique_ptr<grpc::Server> server_;
  int port_ = 0;
  bool stopped_ = false;
};

}  // namespace cantiva::synth
