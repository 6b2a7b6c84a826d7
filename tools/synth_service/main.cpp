// The local synthesis service: listens on 127.0.0.1, prints "listening on 127.0.0.1:<port>"
// once it accepts calls, and stops on SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "synth_server.h"

int main(int argc, char** argv) {
  using namespace cantiva::synth;
  ServiceOptions options;
  std::string error;
  if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
    std::fprintf(stderr, "cantiva-synth-service: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }

  // Block the stop signals before gRPC starts its threads, so only sigwait below sees them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  auto server = SynthServer::Start(options.port, &error);
  if (!server) {
    std::fprintf(stderr, "cantiva-synth-service: %s\n", error.c_str());
    return 1;
  }
  if (!ApplyScript(options, &server->control(), &error)) {
    std::fprintf(stderr, "cantiva-synth-service: %s\n", error.c_str());
    return 2;
  }
  std::printf("listening on %s\n", server->address().c_str());
  std::fflush(stdout);

  int received = 0;
  sigwait(&stop_signals, &received);
  server->Stop();
  return 0;
}
