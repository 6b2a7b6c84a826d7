/*
 * Fetches a fragment's base reply by giving RunServiceRequest the slot, the builder, the stub
 * method and the error codes it needs.
 */
#include "models/rendering/plugins/wr_request_base_meta_data_plugin.h"

#include "ai/engine/synth_util.h"
#include "models/rendering/plugins/wr_service_request.h"

namespace cantiva {

void WRRequestBaseMetaDataPlugin::RequestBaseMetaData(
    const QString& trace_id, std::shared_ptr<SynthStub> stub,
    const std::shared_ptr<FragmentFeature>& fragment, const ServiceCallEnv& env,
    ServiceCallOutcome& outcome) {
  Nesko::Singing::SingingBaseMetadataRequest request;
  // The returned result is dropped, so callers learn of a failure from outcome alone. An already
  // filled slot leaves outcome untouched, just as a stored reply does.
  RunServiceRequest(
      kKey, trace_id, stub, fragment, &FragmentFeature::base_reply_, request,
      &SynthUtil::CreateBaseMetadataRequest,
      [](SynthStub& service, grpc::ClientContext* context, const auto& message, auto* reply) {
        return service.FetchBaseMetadataInput(context, message, reply);
      },
      kBuildFailureCode, kCallFailureCode, env, outcome);
}

}  // namespace cantiva
