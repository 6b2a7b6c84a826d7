/*
 * Fetches a fragment's addition reply through RunServiceRequest, which does the locking, sending,
 * checking and storing. This code supplies the reply slot, the request builder, the stub method
 * and the error codes, and logs the two kinds of failure.
 */
#include "models/rendering/plugins/wr_request_addition_meta_data_plugin.h"

#include "ai/engine/synth_util.h"
#include "models/rendering/plugins/wr_service_request.h"
#include "models/util/model_log.h"

namespace cantiva {

void WRRequestAdditionMetaDataPlugin::RequestAdditionMetaData(
    const QString& trace_id, std::shared_ptr<SynthStub> stub,
    const std::shared_ptr<FragmentFeature>& fragment, const ServiceCallEnv& env,
    ServiceCallOutcome& outcome) {
  // Owned here rather than by the helper, so that the request as built can still be logged after a
  // failed call.
  Nesko::Singing::SingingAdditionMetadataRequest request;
  const ServiceRequestResult result = RunServiceRequest(
      kKey, trace_id, stub, fragment, &FragmentFeature::addition_reply_, request,
      &SynthUtil::CreateAdditionMetadataRequest,
      [](SynthStub& service, grpc::ClientContext* context, const auto& message, auto* reply) {
        return service.FetchAdditionMetadata(context, message, reply);
      },
      kBuildFailureCode, kCallFailureCode, env, outcome);
  // A slot that was already filled and a newly stored reply both pass without a log line.
  if (result == ServiceRequestResult::kBuildFailed) {
    LOG(INFO) << "CreateAdditionMetadataRequest failed";
  } else if (result == ServiceRequestResult::kCallFailed) {
    LOG(INFO) << request.DebugString();
  }
}

}  // namespace cantiva
