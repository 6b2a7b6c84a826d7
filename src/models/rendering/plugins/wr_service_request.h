#pragma once

#include <memory>
#include <mutex>

#include "ai/engine/synth_reply_check.h"
#include "models/rendering/plugins/wr_request_context.h"

namespace cantiva {

enum class ServiceRequestResult { kAlreadyFilled, kBuildFailed, kCallFailed, kStored };

// One unary call of the synthesis service for one reply slot of a fragment, the same for
// every request plugin: nothing when the slot is filled; else the request is built (the
// builder reads the fragment's other replies, so under the rendering mutex, which guards
// every reply slot), sent without any lock, checked, and the reply stored into the slot.
//
// `build(request, fragment)` returns 0 or a builder failure; `call(stub, context, request,
// reply)` makes the call.
template <typename Request, typename Reply, typename Build, typename Call>
ServiceRequestResult RunServiceRequest(const char* plugin_key, const QString& trace_id,
                                       const std::shared_ptr<SynthStub>& stub,
                                       const std::shared_ptr<FragmentFeature>& fragment,
                                       std::shared_ptr<Reply> FragmentFeature::*slot,
                                       Request& request, Build build, Call call,
                                       int build_failure_code, int call_failure_code,
                                       const ServiceCallEnv& env, ServiceCallOutcome& outcome) {
  auto reply = std::make_shared<Reply>();
  std::unique_ptr<grpc::ClientContext> context;
  {
    std::lock_guard lock(env.rendering_mutex);
    if ((*fragment).*slot) return ServiceRequestResult::kAlreadyFilled;
    context = MakeRequestContext(trace_id, plugin_key, fragment, env.deadline);
    if (build(request, fragment) != 0) {
      outcome.error_code = build_failure_code;
      return ServiceRequestResult::kBuildFailed;
    }
  }
  grpc::Status status;
  {
    const InFlightCall on_the_wire(env.in_flight_calls, context.get());
    status = call(*stub, context.get(), request, reply.get());
  }
  if (!status.ok()) {
    outcome.error_code = call_failure_code;
    outcome.status_code = status.error_code();
    outcome.error_text = QString::fromStdString(status.error_message());
    return ServiceRequestResult::kCallFailed;
  }
  // A reply with values nothing can sing fails the call as a service failure would.
  if (const std::string problem = ReplyProblem(*reply); !problem.empty()) {
    outcome.error_code = call_failure_code;
    outcome.error_text = QString::fromStdString(problem);
    return ServiceRequestResult::kCallFailed;
  }
  std::lock_guard lock(env.rendering_mutex);
  if (!((*fragment).*slot)) (*fragment).*slot = std::move(reply);
  return ServiceRequestResult::kStored;
}

}  // namespace cantiva
