/*
 * Fetches a fragment's rap reply through RunServiceRequest, which fills the slot and reports
 * errors in outcome. The result it returns is used here only to choose what to log.
 */
#include "models/rendering/plugins/wr_request_rap_meta_data_plugin.h"

#include "ai/engine/synth_util.h"
#include "models/rendering/plugins/wr_service_request.h"
#include "models/util/model_log.h"

namespace cantiva {

void WRRequestRapMetaDataPlugin::RequestRapMetaData(
    const QString& trace_id, std::shared_ptr<SynthStub> stub,
    const std::shared_ptr<FragmentFeature>& fragment, const ServiceCallEnv& env,
    ServiceCallOutcome& outcome) {
  Nesko::Singing::RapMetadataRequest request;
  const ServiceRequestResult result = RunServiceRequest(
      kKey, trace_id, stub, fragment, &FragmentFeature::rap_reply_, request,
      &SynthUtil::CreateRapBaseMetadataRequest,
      [](SynthStub& service, grpc::ClientContext* context, const auto& message, auto* reply) {
        // Logged inside the call step, so the line appears only once the slot was found empty and
        // the request was built.
        LOG(INFO) << "RequestRapMetaData";
        return service.FetchRapMetadata(context, message, reply);
      },
      kBuildFailureCode, kCallFailureCode, env, outcome);
  // Each result has its own case and there is no default, which lets a compiler warn when a new
  // result is added.
  switch (result) {
    case ServiceRequestResult::kBuildFailed:
      LOG(INFO) << "CreateRapBaseMetadataRequest failed";
      break;
    // Also reached when the service answered but ReplyProblem rejected the reply.
    case ServiceRequestResult::kCallFailed:
      LOG(INFO) << request.DebugString();
      break;
    case ServiceRequestResult::kStored:
      LOG(INFO) << "RequestRapMetaData Success!!!";
      break;
    // Nothing was sent, so there is nothing to log.
    case ServiceRequestResult::kAlreadyFilled:
      break;
  }
}

}  // namespace cantiva
