#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "synth_service_control.h"

namespace cantiva::synth {

// What the command line of cantiva-synth-service asks for.
struct ServiceOptions {
  int port = 0;
  std::vector<std::pair<SynthMethod, FailureRule>> failures;
  std::vector<std::pair<SynthMethod, std::chrono::milliseconds>> delays;
  // An application service configuration whose singers' voices are the only ones sung.
  std::string singers_from;
  bool help = false;
};

inline constexpr char kUsage[] =
    "usage: cantiva-synth-service [--port=N] [--fail=METHOD:CODE[:EVERY_N]]... "
    "[--delay=METHOD:MILLISECONDS]... [--singers-from=FILE]\n"
    "  --port   port on 127.0.0.1 to listen on; 0 (the default) picks a free one\n"
    "  --fail   end every EVERY_N-th call (default 1: every call) of METHOD with gRPC status CODE\n"
    "  --delay  hold every call of METHOD this long before answering\n"
    "  --singers-from  sing only the voices (\"font\") of the singers in this application\n"
    "           service configuration; a call for another voice ends with NOT_FOUND\n"
    "  METHOD is FetchRapMetadata, FetchBaseMetadataInput, FetchAdditionMetadata or FetchWave\n";

// Parses the arguments after the program name; on bad input returns false with `error` set.
bool ParseCommandLine(const std::vector<std::string>& args, ServiceOptions* options,
                      std::string* error);

// Applies the failures, delays and singer list; false with `error` set when the singer list
// cannot be read.
bool ApplyScript(const ServiceOptions& options, SynthServiceControl* control, std::string* error);

}  // namespace cantiva::synth
