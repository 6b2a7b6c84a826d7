#pragma once

#include <grpcpp/client_context.h>

#include <QString>
#include <chrono>
#include <memory>
#include <mutex>

#include "ai/engine/synth_call_context.h"
#include "models/rendering/rendering_shared_state.h"

namespace cantiva {

// What a request plugin needs of the shared state besides its arguments: the lock over the
// fragments' reply slots, the record of calls on the wire, the call deadline.
struct ServiceCallEnv {
  std::mutex& rendering_mutex;
  InFlightCalls& in_flight_calls;
  std::chrono::milliseconds deadline{kSynthCallDeadline};
};

// A context for one call made by the plugin of `plugin_key`: the request metadata (with
// the fragment's lyrics for the base and rap calls) and a deadline `deadline` from now.
std::unique_ptr<grpc::ClientContext> MakeRequestContext(
    const QString& trace_id, const char* plugin_key,
    const std::shared_ptr<FragmentFeature>& fragment,
    std::chrono::milliseconds deadline = kSynthCallDeadline);

// The outcome of one call, filled by the request plugins.
struct ServiceCallOutcome {
  int error_code = 0;
  grpc::StatusCode status_code = grpc::StatusCode::OK;
  QString error_text;
};

}  // namespace cantiva
